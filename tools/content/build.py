#!/usr/bin/env python3
"""Builds the shipped content from the readable sources under content/.

    build.py [--root REPO] [--check]

Writes:
  resources/pktsts, resources/satact   the packed test sets (content/tests/sets.json)
  data/CustomOptions3/<set>.db         option sets, one 692-byte record per option
  data/Drills/<set>.db                 drill sets: per drill a 284-byte header,
                                       then one 548-byte record per session
  data/DrillText/<set>/<text>.txt      drill texts, byte for byte
  data/Library/Game<n>/<text>          game texts, LF lines become CR LF, no suffix
  data/Courses/<set>/...               course files and reading tips, byte for byte
  data/<folder>/.keep                  for the folders that ship empty

data/ is wholly generated: files there that the sources no longer make are
removed. With --check nothing is written; it lists every output that differs
from what the sources make and exits 1 if there is any.

The sources are checked with check.py first; nothing is built while it
reports problems. Only the Python standard library is used.
"""

import argparse
import json
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "packtests"))
import packtests  # noqa: E402


class BuildError(Exception):
    pass


# Folders the data folder must hold even when nothing ships in them: start-up
# refuses to run without "Tests", and the export dialogs start in the other two.
EMPTY_FOLDERS = ("Tests", "ImportExport", "Saved")


def mac(text, label, limit=None):
    try:
        b = text.encode("mac_roman")
    except UnicodeEncodeError:
        raise BuildError(f"{label}: {text!r} has no Mac Roman form") from None
    if limit is not None and len(b) > limit:
        raise BuildError(f"{label}: {text!r} is longer than {limit} bytes")
    return b


def file_name(name, label):
    """A name as it stands on disk: the Mac Roman name's UTF-8 spelling."""
    b = mac(name, label)
    if not packtests.valid_name(b):
        raise BuildError(f"{label}: {name!r} is not a valid file name")
    return name


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def json_sets(root, folder):
    """(label, source, set file name) for every .json source of content/<folder>."""
    base = os.path.join(root, "content", folder)
    for f in sorted(os.listdir(base)):
        if f.endswith(".json"):
            data = load_json(os.path.join(base, f))
            label = os.path.join("content", folder, f)
            yield label, data, file_name(data["set"] + ".db", label)


# ------------------------------------------------------------ option sets

# Offsets of the custom option record (OptionsRec.h, optionspcfile).
PC = dict(
    name=0, speed=84, backgroundColor=92, modeCopy=108, modeOptNumCopy1=112, modeOptNumCopy2=116,
    burstType=120, lowSpeed=132, highSpeed=136, unit=140, bLongWordDelay=144, longWordDelay=148,
    wordLength=152, bSentenceDelay=156, sentenceDelay=160, bPuctuationDelay=164, punctuationDelay=168,
    bFixed=172, fontName=176, fontColor=260, bold=288, style4=292, style8=296, size=300, windowX=308,
    windowY=312, windowWidth=316, windowHeight=320, margin=324, showProgress=328, showControls=329,
    timerMinutes=330, timerSeconds=332, style2=414, mode=416, modeOpt=420, modeOptNum=424,
    modeOptCombineRes=428, highlightBackgroundColor=436, highlightFontColor=452,
    bBeginningOfLineDelay=464, beginningOfLineDelay=468, bBeginningOfPageDelay=472,
    beginningOfPageDelay=476, bMinimumDelay=480, minimumDelay=484, burstNum=488, speechSpeed=552,
)
PC_RECORD = 692
PC_NAME = 81
PC_FONT_NAME = 80
OPTION_NAME = 63  # what the store's in-memory record keeps of a name
INT16_MAX = 32767


def option_record(o, label):
    """One option as the store writes it (CustomOptionsFiles::convertToPCRecFromOptions)."""
    rec = bytearray(PC_RECORD)

    def i32(field, value):
        struct.pack_into("<i", rec, PC[field], value)

    def rgb(field, c):
        struct.pack_into("<iii", rec, PC[field], c["r"], c["g"], c["b"])

    font, delay, burst, dm = o["font"], o["delay"], o["burst"], o["displayMode"]
    name = mac(o["name"], label, OPTION_NAME)
    rec[PC["name"]:PC["name"] + len(name)] = name
    font_name = mac(font["fontName"], label, PC_FONT_NAME - 1)
    rec[PC["fontName"]:PC["fontName"] + len(font_name)] = font_name
    for field in ("speed", "lowSpeed", "highSpeed", "unit", "windowX", "windowY", "windowWidth",
                  "windowHeight", "speechSpeed"):
        i32(field, o[field])
    for field in ("longWordDelay", "wordLength", "sentenceDelay", "punctuationDelay",
                  "beginningOfLineDelay", "beginningOfPageDelay", "minimumDelay", "bFixed",
                  "bLongWordDelay", "bSentenceDelay", "bPuctuationDelay", "bBeginningOfLineDelay",
                  "bBeginningOfPageDelay", "bMinimumDelay"):
        i32(field, delay[field])
    i32("burstType", burst["burstType"])
    i32("burstNum", burst["burstNum"])
    for field in ("fontColor", "backgroundColor", "highlightBackgroundColor", "highlightFontColor"):
        if font[field]["a"] != 65535:
            raise BuildError(f"{label}: {field} is not opaque; option sets store no alpha")
        rgb(field, font[field])
    i32("margin", font["margin"])
    i32("size", font["size"])
    style = font["style"]
    i32("bold", 3 if style & 1 else 0)
    i32("style4", 1 if style & 4 else 0)
    i32("style8", 1 if style & 8 else 0)
    rec[PC["style2"]] = 1 if style & 2 else 0
    i32("mode", dm["mode"])
    i32("modeCopy", dm["mode"])
    i32("modeOpt", dm["modeOpt"])
    i32("modeOptNum", dm["modeOptNum"])
    i32("modeOptNumCopy1", dm["modeOptNum"])
    i32("modeOptNumCopy2", dm["modeOptNum"])
    rec[PC["modeOptCombineRes"]] = 1 if dm["modeOptCombineRes"] else 0
    rec[PC["showProgress"]] = 0 if o["hideProgress"] else 1
    rec[PC["showControls"]] = 0 if o["hideControls"] else 1
    minutes = o["timer"] // 60
    struct.pack_into("<hh", rec, PC["timerMinutes"], min(minutes, INT16_MAX),
                     59 if minutes > INT16_MAX else o["timer"] % 60)
    return bytes(rec)


def option_sets(root):
    out = {}
    for label, data, setname in json_sets(root, "options"):
        options = sorted(data["options"], key=lambda o: mac(o["name"], label))
        out[f"data/CustomOptions3/{setname}"] = b"".join(
            option_record(o, f"{label} {o['name']!r}") for o in options)
    return out


# ------------------------------------------------------------ drill sets

DRILL_HEADER = 284
DRILL_SESSION = 548
DRILL_NAME = 79  # text bytes of an 81-byte name field
SPEECH_MARKER_VALID = 99


def name_field(text, label):
    b = mac(text, label, DRILL_NAME)
    return b + bytes(81 - len(b))


def session_record(s, label):
    rec = bytearray(DRILL_SESSION)
    for at, key in ((0, "readingMaterialSet"), (81, "readingMaterial"), (162, "presetOptionsSet"),
                    (243, "presetOption")):
        rec[at:at + 81] = name_field(s[key], f"{label} {key}")
    struct.pack_into("<i", rec, 324, s["bExplicit"])
    struct.pack_into("<d", rec, 328, float(s["relativeMultiplier"]))
    rec[336] = s["bRelativeForceToChar"]
    struct.pack_into("<iiii", rec, 340, s["explicitSpeed"], s["explicitSpeedType"], SPEECH_MARKER_VALID,
                     s["textToSpeechSpeed"])
    return bytes(rec)


def drill_sets(root):
    out = {}
    for label, data, setname in json_sets(root, "drills"):
        # The order the store keeps: by name without regard to ASCII case, then by bytes.
        drills = sorted(data["drills"], key=lambda d: (mac(d["name"], label).lower(), mac(d["name"], label)))
        body = bytearray()
        for d in drills:
            dl = f"{label} drill {d['name']!r}"
            if not 0 < len(d["sessions"]) <= 32767:
                raise BuildError(f"{dl}: {len(d['sessions'])} sessions")
            header = bytearray(DRILL_HEADER)
            header[0:81] = name_field(d["name"], dl)
            struct.pack_into("<h", header, 82, len(d["sessions"]))
            body += header
            for k, s in enumerate(d["sessions"], 1):
                body += session_record(s, f"{dl} session {k}")
        out[f"data/Drills/{setname}"] = bytes(body)
    return out


# ------------------------------------------------------------ copied and converted texts

def read(path):
    with open(path, "rb") as f:
        return f.read()


def copied_tree(root, source, target, convert=None):
    """Every file below content/<source> at data/<target>, through convert(name, bytes)."""
    out = {}
    base = os.path.join(root, "content", source)
    for folder, dirs, files in os.walk(base):
        dirs.sort()
        for f in sorted(files):
            if f.startswith("."):
                continue
            rel = os.path.relpath(os.path.join(folder, f), base)
            parts = [file_name(p, os.path.join("content", source, rel)) for p in rel.split(os.sep)]
            data = read(os.path.join(folder, f))
            if convert:
                parts[-1], data = convert(parts[-1], data, os.path.join("content", source, rel))
            out["/".join(["data", target] + parts)] = data
    return out


def game_text(name, data, label):
    if not name.endswith(".txt"):
        raise BuildError(f"{label}: a game text source is a .txt file")
    if b"\r" in data or not data.endswith(b"\n"):
        raise BuildError(f"{label}: want LF lines ending in one")
    return name[:-4], data.replace(b"\n", b"\r\n")


# ------------------------------------------------------------ the whole build

def packed_sets(root):
    out = {}
    sets = load_json(os.path.join(root, "content", "tests", "sets.json"))
    for folder in sets:
        files = packtests.read_source(os.path.join(root, "content", "tests", folder))
        data = packtests.pack(files)
        if packtests.parse(data) != files:
            raise BuildError(f"{folder}: the packed set does not read back as written")
        out[f"resources/{folder}"] = data
    return out


def build(root):
    out = {}
    out.update(packed_sets(root))
    out.update(option_sets(root))
    out.update(drill_sets(root))
    out.update(copied_tree(root, "drilltext", "DrillText"))
    out.update(copied_tree(root, "library", "Library", game_text))
    out.update(copied_tree(root, "courses", "Courses"))
    for folder in EMPTY_FOLDERS:
        if not any(p.startswith(f"data/{folder}/") for p in out):
            out[f"data/{folder}/.keep"] = b""
    return out


def existing_data(root):
    found = set()
    for folder, _, files in os.walk(os.path.join(root, "data")):
        for f in files:
            found.add(os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/"))
    return found


def main(argv):
    ap = argparse.ArgumentParser(description="Build the shipped content from content/.")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    ap.add_argument("--check", action="store_true", help="compare only; exit 1 when anything differs")
    args = ap.parse_args(argv[1:])
    root = args.root
    checked = subprocess.run([sys.executable, os.path.join(HERE, "check.py"), "--root", root],
                             capture_output=True, text=True)
    if checked.returncode != 0:
        sys.stderr.write(checked.stdout + checked.stderr)
        print("build: the sources have problems; nothing built", file=sys.stderr)
        return 1
    try:
        out = build(root)
    except (OSError, KeyError, ValueError, BuildError, packtests.PackError) as e:
        print(f"build: {e}", file=sys.stderr)
        return 1
    stale = sorted(existing_data(root) - set(out))
    differ = sorted(p for p, data in out.items()
                    if not os.path.isfile(os.path.join(root, p)) or read(os.path.join(root, p)) != data)
    if args.check:
        for p in differ:
            print(f"out of date: {p}")
        for p in stale:
            print(f"not made by the sources: {p}")
        print(f"{len(out)} outputs, {len(differ)} out of date, {len(stale)} extra")
        return 1 if differ or stale else 0
    for p in differ:
        path = os.path.join(root, p)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        packtests.write_atomically(path, out[p])
        os.chmod(path, 0o644)  # shipped files are readable by all, like the sources
    for p in stale:
        os.unlink(os.path.join(root, p))
    for folder, _, _ in os.walk(os.path.join(root, "data"), topdown=False):
        if folder != os.path.join(root, "data") and not os.listdir(folder):
            os.rmdir(folder)
    print(f"{len(out)} outputs: {len(differ)} written, {len(stale)} removed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
