#!/usr/bin/env python3
"""Packs a folder of comprehension tests into a packed test set.

    packtests.py SOURCE_FOLDER OUTPUT_FILE
    packtests.py --check PACKED_FILE

SOURCE_FOLDER holds the tests as pairs of files "<name>.sty" (the story) and
"<name>.tst" (the quiz); sources named "<name>.sty.txt" and "<name>.tst.txt"
are packed without their ".txt". A file is taken as it stands when it is in the stored
form already (it begins with the marker); any other file is plain text: UTF-8
(else Mac Roman bytes), its line ends made carriage returns, ending in one,
then stored (the marker, then every byte plus the shift).

The packed file: a signed 16-bit little-endian file count, two unused bytes,
then per file a line "!!!<name>\\r\\n" and the file's bytes, all of which are
whole lines (each ending in a line feed, at most 10000 bytes, none beginning
with "!!!"). Names are Mac Roman. --check reads a packed file back and lists it.

Only the Python standard library is used.
"""

import os
import struct
import sys
import tempfile
import unicodedata

# Must match Source/foundation/stores/Scramble.h.
MARKER = b"QuickleafTestFile-01"
SHIFT = 253
MAX_LINE = 10000
MAX_NAME = 255
MAX_FILES = 32767
SUFFIXES = (".sty", ".tst")
SOURCE_SUFFIXES = SUFFIXES + tuple(s + ".txt" for s in SUFFIXES)


class PackError(Exception):
    pass


def stored_form(text):
    return MARKER + bytes((b + SHIFT) & 0xFF for b in text)


def plain_text(raw, label):
    """The file's text as Mac Roman with carriage-return line ends, ending in one."""
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        mac = raw
    else:
        text = unicodedata.normalize("NFC", text.lstrip("\ufeff"))
        try:
            mac = text.encode("mac_roman")
        except UnicodeEncodeError as e:
            raise PackError(f"{label}: {text[e.start:e.end]!r} has no Mac Roman form") from None
    mac = mac.replace(b"\r\n", b"\r").replace(b"\n", b"\r")
    if not mac.endswith(b"\r"):
        mac += b"\r"
    return mac


def valid_name(name):
    """The store's rule for names that become paths (ObjUtils::isValidName)."""
    if not name or len(name) > MAX_NAME or name.startswith(b"."):
        return False
    if any(c in name for c in b"/\\\0"):
        return False
    return len(name.decode("mac_roman").encode("utf-8")) <= 255


def check_content(content, label):
    if content and not content.endswith(b"\n"):
        raise PackError(f"{label}: does not end with a line feed")
    for line in content.splitlines(keepends=True):
        if len(line) > MAX_LINE:
            raise PackError(f"{label}: a line of {len(line)} bytes (at most {MAX_LINE})")
        if line.startswith(b"!!!"):
            raise PackError(f"{label}: a stored line begins with !!! (a paragraph beginning with $$$)")


def read_source(folder):
    files = []
    for entry in os.scandir(folder):
        if entry.name.startswith(".") or not entry.is_file() or not entry.name.endswith(SOURCE_SUFFIXES):
            continue
        packed_name = entry.name[:-4] if entry.name.endswith(".txt") else entry.name
        try:
            name = unicodedata.normalize("NFC", packed_name).encode("mac_roman")
        except UnicodeEncodeError:
            raise PackError(f"{entry.name}: the name has no Mac Roman form") from None
        if not valid_name(name):
            raise PackError(f"{entry.name}: not a valid file name")
        with open(entry.path, "rb") as f:
            raw = f.read()
        content = raw if raw.startswith(MARKER) else stored_form(plain_text(raw, entry.name))
        check_content(content, entry.name)
        if any(name == other for other, _ in files):
            raise PackError(f"{entry.name}: packs under the same name as another source")
        files.append((name, content))
    # The order the store lists them in: by name without regard to case.
    files.sort(key=lambda f: (f[0].decode("mac_roman").casefold(), f[0]))
    stems = {}
    for name, _ in files:
        stems.setdefault(name[:-4].decode("mac_roman").casefold(), set()).add(name[-4:])
    for stem, kinds in sorted(stems.items()):
        if len(kinds) != 2:
            missing = "quiz" if b".tst" not in kinds else "story"
            raise PackError(f"{stem}: the test has no {missing}")
    if not files:
        raise PackError(f"{folder}: no .sty or .tst files")
    if len(files) > MAX_FILES:
        raise PackError(f"{len(files)} files (at most {MAX_FILES})")
    return files


def pack(files):
    out = bytearray(struct.pack("<hH", len(files), 0))
    for name, content in files:
        out += b"!!!" + name + b"\r\n" + content
    return bytes(out)


def parse(data):
    """The files of a packed set, read as the program reads them."""
    if len(data) < 4:
        raise PackError("shorter than its header")
    (count,) = struct.unpack_from("<h", data, 0)
    if count < 0:
        raise PackError("negative file count")
    files = []
    pos = 4
    while True:
        lf = data.find(b"\n", pos)
        if lf < 0:
            break
        line = data[pos:lf + 1]
        if len(line) > MAX_LINE:
            raise PackError(f"a line of {len(line)} bytes at offset {pos}")
        if line.startswith(b"!!!"):
            cr = line.find(b"\r")
            if cr < 0:
                raise PackError(f"name line without carriage return at offset {pos}")
            name = line[3:cr]
            if not valid_name(name):
                raise PackError(f"invalid file name at offset {pos}")
            files.append([name, bytearray()])
        elif not files:
            raise PackError("content before the first file name")
        else:
            files[-1][1] += line
        pos = lf + 1
    if len(files) != count:
        raise PackError(f"{len(files)} files where its count says {count}")
    return [(n, bytes(c)) for n, c in files]


def write_atomically(path, data):
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".packtests")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "--check":
            with open(argv[2], "rb") as f:
                files = parse(f.read())
            for name, content in files:
                print(f"{len(content):8d}  {name.decode('mac_roman')}")
            print(f"{len(files)} files")
            return 0
        if len(argv) != 3 or argv[1].startswith("-"):
            print("usage:\n" + "\n".join(__doc__.splitlines()[2:4]), file=sys.stderr)
            return 2
        files = read_source(argv[1])
        data = pack(files)
        if parse(data) != files:
            raise PackError("the packed set does not read back as written")
        write_atomically(argv[2], data)
        print(f"{argv[2]}: {len(files)} files, {len(data)} bytes")
        return 0
    except (OSError, PackError) as e:
        print(f"packtests: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
