#!/usr/bin/env python3
"""Build the readability word file "wrds" from the familiar-word lists.

Two steps, each its own command:

  make-wrds.py lists [--node-modules DIR] [--out DIR]
      Installs the npm packages "spache" and "dale-chall" into a temporary
      folder (or reads an existing node_modules folder), and writes the word
      lists as data: resources/wrds-lists/spache.txt and dale-chall.txt, one
      word a line after a header line naming the package, its version and
      licence, plus each package's licence text beside them.

  make-wrds.py wrds [--lists DIR] [--out FILE] [--offset N]
      Reads the two list files and writes resources/wrds: the Spache words,
      a line "!!!", then the Dale-Chall words, each line in capitals followed
      by CR LF, every byte scrambled by adding the offset modulo 256.

The loader reads a line up to a carriage return or 20 characters and then
drops one byte, and finds words by binary search, so every word must be at
most 19 characters, both lists sorted by byte value in capitals, no
duplicates, and the last line ends with CR LF. This script refuses lists
that break any of those rules.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_LISTS = os.path.join(REPO, "resources", "wrds-lists")
DEFAULT_OUT = os.path.join(REPO, "resources", "wrds")

# The byte offset the word file's loader takes back from every byte.
WRDS_OFFSET = 253

PACKAGES = [
    # (npm package, version, exported name, list file)
    ("spache", "2.0.1", "spache", "spache.txt"),
    ("dale-chall", "2.0.1", "daleChall", "dale-chall.txt"),
]

MAX_WORD = 19
LIST_SEPARATOR = "!!!"


def fail(msg):
    sys.stderr.write("make-wrds: " + msg + "\n")
    sys.exit(1)


def valid_word(w):
    if not w or len(w) > MAX_WORD:
        return False
    for ch in w:
        if not (ch.isascii() and (ch.isalnum() or ch in "'-.")):
            return False
    return w.upper() != LIST_SEPARATOR


def check_list(name, words):
    caps = [w.upper() for w in words]
    for w in words:
        if not valid_word(w):
            fail("%s: unusable word %r (ASCII letters, digits, ' - . only, "
                 "at most %d characters)" % (name, w, MAX_WORD))
    if len(set(caps)) != len(caps):
        fail("%s: duplicate words once in capitals" % name)
    return sorted(caps, key=lambda s: s.encode("ascii"))


def read_package(node_modules, pkg, export):
    pkg_dir = os.path.join(node_modules, pkg)
    with open(os.path.join(pkg_dir, "package.json"), encoding="utf-8") as f:
        meta = json.load(f)
    script = ("import {%s as w} from %s; console.log(JSON.stringify(w));"
              % (export, json.dumps(os.path.join(pkg_dir, "index.js"))))
    out = subprocess.run(["node", "--input-type=module", "-e", script],
                         check=True, capture_output=True, text=True).stdout
    words = json.loads(out)
    if not isinstance(words, list) or not all(isinstance(w, str) for w in words):
        fail("%s: the export %s is not a list of strings" % (pkg, export))
    licence_text = ""
    for cand in ("license", "LICENSE", "license.md", "LICENSE.md"):
        p = os.path.join(pkg_dir, cand)
        if os.path.exists(p):
            with open(p, encoding="utf-8") as f:
                licence_text = f.read()
            break
    return meta, words, licence_text


def cmd_lists(args):
    tmp = None
    node_modules = args.node_modules
    if node_modules is None:
        tmp = tempfile.mkdtemp(prefix="wrds-npm-")
        specs = ["%s@%s" % (p, v) for p, v, _, _ in PACKAGES]
        subprocess.run(["npm", "install", "--no-save", "--no-audit",
                        "--no-fund", "--prefix", tmp] + specs, check=True)
        node_modules = os.path.join(tmp, "node_modules")
    try:
        os.makedirs(args.out, exist_ok=True)
        for pkg, version, export, filename in PACKAGES:
            meta, words, licence_text = read_package(node_modules, pkg, export)
            if meta.get("version") != version:
                fail("%s: expected version %s, found %s"
                     % (pkg, version, meta.get("version")))
            check_list(pkg, words)
            header = ("# npm package %s %s, licence %s: %s"
                      % (pkg, meta["version"], meta.get("license", "?"),
                         meta.get("description", "")))
            with open(os.path.join(args.out, filename), "w",
                      encoding="ascii", newline="\n") as f:
                f.write(header + "\n")
                for w in words:
                    f.write(w + "\n")
            if licence_text:
                lic = os.path.splitext(filename)[0] + ".LICENSE"
                with open(os.path.join(args.out, lic), "w",
                          encoding="utf-8", newline="\n") as f:
                    f.write(licence_text)
            print("%s: %d words" % (filename, len(words)))
    finally:
        if tmp:
            shutil.rmtree(tmp, ignore_errors=True)


def read_list_file(path):
    words = []
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.rstrip("\n").rstrip("\r")
            if not line or line.startswith("#"):
                continue
            words.append(line)
    return words


def build_wrds(spache_words, dale_words, offset):
    plain = bytearray()
    for w in check_list("spache", spache_words):
        plain += w.encode("ascii") + b"\r\n"
    plain += LIST_SEPARATOR.encode("ascii") + b"\r\n"
    for w in check_list("dale-chall", dale_words):
        plain += w.encode("ascii") + b"\r\n"
    return bytes((b + offset) & 0xFF for b in plain)


def cmd_wrds(args):
    spache = read_list_file(os.path.join(args.lists, "spache.txt"))
    dale = read_list_file(os.path.join(args.lists, "dale-chall.txt"))
    data = build_wrds(spache, dale, args.offset)
    tmp = args.out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, args.out)
    print("wrds: %d Spache and %d Dale-Chall words, %d bytes, offset %d"
          % (len(spache), len(dale), len(data), args.offset))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = ap.add_subparsers(dest="cmd", required=True)
    a = sub.add_parser("lists", help="fetch the npm lists into the repository")
    a.add_argument("--node-modules", help="read this node_modules folder "
                   "instead of installing into a temporary one")
    a.add_argument("--out", default=DEFAULT_LISTS)
    b = sub.add_parser("wrds", help="write the scrambled word file")
    b.add_argument("--lists", default=DEFAULT_LISTS)
    b.add_argument("--out", default=DEFAULT_OUT)
    b.add_argument("--offset", type=int, default=WRDS_OFFSET)
    args = ap.parse_args()
    if args.cmd == "wrds" and not 0 <= args.offset <= 255:
        fail("the offset must be 0 to 255")
    (cmd_lists if args.cmd == "lists" else cmd_wrds)(args)


if __name__ == "__main__":
    main()
