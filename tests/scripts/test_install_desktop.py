#!/usr/bin/env python3
"""Installs the desktop entry for a runnable folder with an awkward name into
a data folder of the test's own, reads the entry back as a desktop would,
and removes it again. Exits 1 on the first thing that is wrong.

Usage: test_install_desktop.py <source root>
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile


def unescape_string(value):
    """The desktop entry's string escapes: \\s \\n \\t \\r \\\\."""
    out, i = "", 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            out += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], value[i + 1])
            i += 2
        else:
            out += c
            i += 1
    return out


def exec_arguments(value):
    """Splits an Exec value as the desktop-entry format has it: quoted arguments with
    \\" \\` \\$ \\\\ inside quotes, %% for a percent sign."""
    value = unescape_string(value)
    args, current, i, quoted = [], None, 0, False
    while i < len(value):
        c = value[i]
        if quoted:
            if c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
                current += value[i + 1]
                i += 2
                continue
            if c == '"':
                quoted = False
            else:
                current += c
        elif c == '"':
            quoted = True
            current = current or ""
        elif c == " ":
            if current is not None:
                args.append(current)
            current = None
        else:
            current = (current or "") + c
        i += 1
    if current is not None:
        args.append(current)
    return [a.replace("%%", "%") if a not in ("%F", "%f", "%U", "%u") else a for a in args]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main():
    source = os.path.abspath(sys.argv[1])
    script = os.path.join(source, "scripts", "install-desktop.sh")
    with tempfile.TemporaryDirectory() as temp:
        folder = os.path.join(temp, 'Quick "leaf" $HOME `x` 100% \\ copy')
        os.makedirs(os.path.join(folder, "resources"))
        program = os.path.join(folder, "quickleaf")
        with open(program, "w") as f:
            f.write("#!/bin/sh\n")
        os.chmod(program, 0o755)
        for name in ("quickleaf.png", "quickleaf.desktop"):
            shutil.copy(os.path.join(source, "resources", name), os.path.join(folder, "resources", name))

        home = os.path.join(temp, "home")
        os.makedirs(home)
        env = dict(os.environ, HOME=home)
        env.pop("XDG_DATA_HOME", None)
        run = subprocess.run(["bash", script, folder], env=env, capture_output=True, text=True)
        if run.returncode != 0:
            fail("install: " + run.stderr)
        data = os.path.join(home, ".local", "share")
        entry = os.path.join(data, "applications", "quickleaf.desktop")
        icon = os.path.join(data, "icons", "hicolor", "256x256", "apps", "quickleaf.png")
        for path in (entry, icon):
            if not os.path.isfile(path):
                fail("missing " + path)
            if stat.S_IMODE(os.stat(path).st_mode) & 0o022:
                fail("writable by others: " + path)
        if open(icon, "rb").read() != open(os.path.join(source, "resources", "quickleaf.png"), "rb").read():
            fail("the icon is not the logo's")
        # Nothing but the user's data folder was touched.
        made = sorted(os.listdir(home))
        if made != [".local"]:
            fail("wrote outside ~/.local/share: %s" % made)

        keys = {}
        lines = open(entry, encoding="utf-8").read().splitlines()
        if lines[0] != "[Desktop Entry]":
            fail("no [Desktop Entry] group")
        for line in lines[1:]:
            if line and not line.startswith("#"):
                key, _, value = line.partition("=")
                keys[key] = value
        if exec_arguments(keys["Exec"]) != [program, "%F"]:
            fail("Exec %r reads as %r" % (keys["Exec"], exec_arguments(keys["Exec"])))
        if unescape_string(keys["TryExec"]) != program:
            fail("TryExec %r" % keys["TryExec"])
        if set(keys["MimeType"].strip(";").split(";")) != {"text/plain", "application/pdf"}:
            fail("MimeType " + keys["MimeType"])
        for key, want in (("Type", "Application"), ("Name", "Quickleaf"), ("Icon", "quickleaf"), ("Terminal", "false")):
            if keys.get(key) != want:
                fail("%s=%s" % (key, keys.get(key)))
        if shutil.which("desktop-file-validate"):
            check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
            if check.returncode != 0:
                fail("desktop-file-validate: " + check.stdout + check.stderr)

        # A folder without the program is refused, and nothing changes.
        before = open(entry, "rb").read()
        run = subprocess.run(["bash", script, os.path.join(temp, "nowhere")], env=env, capture_output=True, text=True)
        if run.returncode == 0 or open(entry, "rb").read() != before:
            fail("a folder without the program was installed")

        run = subprocess.run(["bash", script, "--remove"], env=env, capture_output=True, text=True)
        if run.returncode != 0 or os.path.exists(entry) or os.path.exists(icon):
            fail("--remove left the entry or the icon")
    print("ok")


if __name__ == "__main__":
    main()
