#!/usr/bin/env python3
"""Check the readable content sources under content/ before they are packed.

Runs every check and prints one line per problem; exits 1 when any was found.
  check.py [--root REPO] [--stats]

What it checks:
- test sets: every story has its quiz; names carry the tags the filters and
  courses look for; word counts fit the set; texts are plain ASCII that packs
  safely (no tab, no "@", no line that starts with "!!!" or "$$$");
- quizzes: parsed by the same line rules the quiz parser uses, they must be
  in the editor's layout ("1. " questions, "   A. " / "  *B. " choices),
  5 to 10 questions, 4 choices each with exactly one correct, at most 99 lines,
  lines short enough for the parser's buffer and the quiz panel;
- option sets, the drill set and the drill texts: fields complete, values in
  range, names short enough for their records, every session naming a drill
  text and an option that exist;
- game texts: the line format of each game and its length limits;
- courses: parsed as the course reader does; every activity names content
  that exists (tips file, test set with enough matching stories, drill, game
  text), and the field limits hold;
- the "Tips" table (tip00 to tip26) and resources/example.txt.
"""

import argparse
import json
import os
import re
import sys

problems = []


def problem(where, msg):
    problems.append("%s: %s" % (where, msg))


def rel(path, root):
    return os.path.relpath(path, root)


def read_text(path, root):
    with open(path, "rb") as f:
        data = f.read()
    where = rel(path, root)
    for i, b in enumerate(data):
        if b == 10:
            continue
        if b < 32 or b > 126:
            problem(where, "byte %d at offset %d is not printable ASCII" % (b, i))
            break
    if data and not data.endswith(b"\n"):
        problem(where, "does not end with a line feed")
    return data.decode("ascii", errors="replace")


def pack_safe(text, where):
    if "@" in text:
        problem(where, 'holds "@" (the at-sign rule would drop it)')
    for n, line in enumerate(text.split("\n"), 1):
        if line.startswith("!!!") or line.startswith("$$$"):
            problem(where, 'line %d starts with "!!!" or "$$$"' % n)


def word_count(text):
    return len(text.split())


# ---------------------------------------------------------------- quizzes

def quiz_lines(text):
    """The quiz parser's lines: runs of CR/LF separate, leading blanks go."""
    lines = [l for l in re.split(r"[\r\n]+", text) if l != ""]
    out = []
    for l in lines[:99]:
        body = l.lstrip(" ")
        if body[:1].isdigit():
            out.append(("q", body))
        elif body.startswith("*"):
            out.append(("c", body[1:]))
        else:
            out.append(("a", body))
    return lines, out


QUESTION_RE = re.compile(r"^(\d+)\. (\S.*)$")
CHOICE_RE = re.compile(r"^( {3}|  \*)([A-I])\. (\S.*)$")
MAX_QUESTION = 100   # characters of a question line the quiz panel shows
MAX_CHOICE = 90      # characters of a choice line
MAX_LINE = 249       # the quiz parser's line buffer


def check_quiz(path, root, qmin=5, qmax=10, choices=4):
    where = rel(path, root)
    text = read_text(path, root)
    pack_safe(text, where)
    raw, parsed = quiz_lines(text)
    if len(raw) > 99:
        problem(where, "%d lines; the parser takes only 99" % len(raw))
    if "\n\n" in text.strip("\n"):
        problem(where, "blank line inside the quiz (the editor writes none)")
    questions = []
    for n, line in enumerate(raw, 1):
        if len(line) > MAX_LINE:
            problem(where, "line %d is longer than %d characters" % (n, MAX_LINE))
        m = QUESTION_RE.match(line)
        if m:
            if len(line) > MAX_QUESTION:
                problem(where, "question line %d has %d characters (max %d)"
                        % (n, len(line), MAX_QUESTION))
            questions.append({"num": int(m.group(1)), "text": m.group(2),
                              "choices": [], "line": n})
            continue
        m = CHOICE_RE.match(line)
        if not m:
            problem(where, "line %d is neither a question nor a choice in the "
                    "editor's layout: %r" % (n, line))
            continue
        if not questions:
            problem(where, "line %d: a choice before the first question" % n)
            continue
        if len(line) > MAX_CHOICE:
            problem(where, "choice line %d has %d characters (max %d)"
                    % (n, len(line), MAX_CHOICE))
        questions[-1]["choices"].append((m.group(2), m.group(1) == "  *", m.group(3)))
    # The parser's own view must agree with the layout reading above.
    if parsed and parsed[0][0] != "q":
        problem(where, "the first line is not a question line")
    nq = sum(1 for kind, _ in parsed if kind == "q")
    if nq != len(questions):
        problem(where, "parser sees %d questions, layout %d" % (nq, len(questions)))
    if not qmin <= len(questions) <= qmax:
        problem(where, "%d questions (want %d to %d)" % (len(questions), qmin, qmax))
    correct_letters = []
    for i, q in enumerate(questions, 1):
        if q["num"] != i:
            problem(where, "question %d is numbered %d" % (i, q["num"]))
        letters = [c[0] for c in q["choices"]]
        if letters != [chr(ord("A") + k) for k in range(len(letters))]:
            problem(where, "question %d: choice letters %s" % (i, "".join(letters)))
        if len(q["choices"]) != choices:
            problem(where, "question %d has %d choices (want %d)"
                    % (i, len(q["choices"]), choices))
        marked = [c for c in q["choices"] if c[1]]
        if len(marked) != 1:
            problem(where, "question %d has %d correct choices" % (i, len(marked)))
        else:
            correct_letters.append(marked[0][0])
        texts = [c[2].lower() for c in q["choices"]]
        if len(set(texts)) != len(texts):
            problem(where, "question %d repeats a choice" % i)
    return questions, correct_letters


# ---------------------------------------------------------------- test sets

def check_test_sets(root, stats):
    base = os.path.join(root, "content", "tests")
    sets_file = os.path.join(base, "sets.json")
    if not os.path.exists(sets_file):
        problem("content/tests", "sets.json missing")
        return {}
    with open(sets_file, encoding="utf-8") as f:
        sets = json.load(f)
    result = {}
    letters_all = {}
    for folder, spec in sets.items():
        setname = spec["set"]
        d = os.path.join(base, folder)
        if not os.path.isdir(d):
            problem(rel(d, root), "missing folder of %s" % setname)
            continue
        files = os.listdir(d)
        stories = sorted((f[:-len(".sty.txt")] for f in files if f.endswith(".sty.txt")),
                         key=str.lower)
        quizzes = {f[:-len(".tst.txt")] for f in files if f.endswith(".tst.txt")}
        for f in files:
            if not (f.endswith(".sty.txt") or f.endswith(".tst.txt")):
                problem(rel(os.path.join(d, f), root), "not a story or quiz source")
        for q in sorted(quizzes - set(stories)):
            problem(rel(d, root), "quiz %r has no story" % q)
        name_re = re.compile(spec["nameRegex"])
        lo, hi = spec["minWords"], spec["maxWords"]
        names = []
        letters = []
        for s in stories:
            where = rel(os.path.join(d, s + ".sty.txt"), root)
            if s not in quizzes:
                problem(where, "story without its quiz")
                continue
            if not name_re.match(s):
                problem(where, "name does not match %s" % spec["nameRegex"])
            if len(s.encode()) > 80 or "/" in s or s.startswith(".") or "#" in s:
                problem(where, "unusable test name")
            text = read_text(os.path.join(d, s + ".sty.txt"), root)
            pack_safe(text, where)
            wc = word_count(text)
            if not lo <= wc <= hi:
                problem(where, "%d words (want %d to %d)" % (wc, lo, hi))
            qs, cl = check_quiz(os.path.join(d, s + ".tst.txt"), root,
                                spec["minQuestions"], spec["maxQuestions"])
            letters += cl
            names.append(s)
            if stats:
                sentences = max(1, len(re.findall(r"[.!?]+(\s|$)", text)))
                print("%-55s %4d words %5.1f w/sent %2d questions"
                      % (s, wc, wc / sentences, len(qs)))
        if len(names) < spec["minTests"]:
            problem(rel(d, root), "%d tests (want at least %d)" % (len(names), spec["minTests"]))
        result[setname] = names
        letters_all[setname] = letters
    if stats:
        for setname, letters in letters_all.items():
            counts = {l: letters.count(l) for l in "ABCD"}
            print("%s: correct letters %s" % (setname, counts))
    return result


# ---------------------------------------------------------------- options

COLOR_KEYS = ["r", "g", "b", "a"]
OPTION_FIELDS = {
    "lowSpeed": (1, 999999), "highSpeed": (1, 999999), "speed": (1, 999999),
    "speechSpeed": (1, 20), "timer": (0, 32767 * 60), "unit": (0, 2),
    "windowX": (-1, 100000), "windowY": (-1, 100000),
    "windowWidth": (1, 100000), "windowHeight": (1, 100000),
    "hideProgress": (0, 1), "hideControls": (0, 1), "jnk1": (0, 0),
}
BURST_FIELDS = {"burstType": (0, 4), "burstNum": (1, 999)}
DELAY_FIELDS = {
    "longWordDelay": (0, 60000), "wordLength": (1, 255), "sentenceDelay": (0, 60000),
    "punctuationDelay": (0, 60000), "beginningOfLineDelay": (0, 60000),
    "beginningOfPageDelay": (0, 60000), "minimumDelay": (0, 60000),
    "bFixed": (0, 1), "bLongWordDelay": (0, 1), "bSentenceDelay": (0, 1),
    "bPuctuationDelay": (0, 1), "bBeginningOfLineDelay": (0, 1),
    "bBeginningOfPageDelay": (0, 1), "bMinimumDelay": (0, 1),
}
FONT_NUMBERS = {"margin": (1, 5000), "style": (0, 15), "size": (6, 200)}
MODE_OPTIONS = {0: {0, 2, 3, 4, 5}, 1: {0, 2, 3, 4, 5}, 2: {0, 1, 2}, 3: {6, 7, 8, 9}, 4: {6, 7, 8, 9}}
MODE_OPT_RANGE = {0: (1, 20), 7: (1, 20), 1: (2, 4), 8: (2, 4), 2: (1, 20), 9: (1, 20),
                  3: (1, 5), 4: (1, 5), 5: (1, 5), 6: (0, 100)}
FONT_NAMES = {"ArialMT", "Arial-BoldMT", "TimesNewRomanPSMT", "TimesNewRomanPS-BoldMT",
              "CourierNewPSMT", "CourierNewPS-BoldMT", "Helvetica", "Helvetica-Bold"}


def check_fields(where, obj, fields):
    for k, (lo, hi) in fields.items():
        v = obj.get(k)
        if not isinstance(v, int) or isinstance(v, bool):
            problem(where, "%s missing or not an integer" % k)
        elif not lo <= v <= hi:
            problem(where, "%s = %d outside %d..%d" % (k, v, lo, hi))
    extra = set(obj) - set(fields)
    return extra


def check_option(where, o):
    extra = check_fields(where, o, OPTION_FIELDS)
    extra -= {"name", "burst", "delay", "font", "displayMode"}
    if extra:
        problem(where, "unknown fields %s" % sorted(extra))
    name = o.get("name", "")
    if not name or len(name.encode()) > 62 or name.startswith(" "):
        problem(where, "option name missing, starting with a blank or longer than 62 bytes")
    if isinstance(o.get("lowSpeed"), int) and isinstance(o.get("highSpeed"), int):
        if o["highSpeed"] - o["lowSpeed"] < 19:
            problem(where, "lowSpeed must lie at least 19 below highSpeed")
        if isinstance(o.get("speed"), int) and not o["lowSpeed"] <= o["speed"] <= o["highSpeed"]:
            problem(where, "speed outside lowSpeed..highSpeed")
    for sub, fields in (("burst", BURST_FIELDS), ("delay", DELAY_FIELDS)):
        s = o.get(sub)
        if not isinstance(s, dict):
            problem(where, "%s missing" % sub)
            continue
        extra = check_fields(where + " " + sub, s, fields)
        if extra:
            problem(where, "unknown %s fields %s" % (sub, sorted(extra)))
    font = o.get("font")
    if not isinstance(font, dict):
        problem(where, "font missing")
    else:
        for c in ("fontColor", "backgroundColor", "highlightBackgroundColor", "highlightFontColor"):
            col = font.get(c)
            if not isinstance(col, dict) or sorted(col) != sorted(COLOR_KEYS) or \
                    not all(isinstance(col[k], int) and 0 <= col[k] <= 65535 for k in COLOR_KEYS):
                problem(where, "font.%s must be r, g, b, a of 0..65535" % c)
            elif col["a"] != 65535:
                problem(where, "font.%s alpha must be 65535 (option sets do not store it)" % c)
        check_fields(where + " font", {k: font.get(k) for k in FONT_NUMBERS}, FONT_NUMBERS)
        fn = font.get("fontName")
        if fn not in FONT_NAMES:
            problem(where, "font.fontName %r is not a known PostScript name" % fn)
        style = font.get("style")
        if isinstance(style, int) and fn and (style & 1) != (1 if "Bold" in fn else 0):
            problem(where, "font.style bold bit disagrees with %s" % fn)
        extra = set(font) - set(FONT_NUMBERS) - {"fontColor", "backgroundColor",
                                                  "highlightBackgroundColor",
                                                  "highlightFontColor", "fontName"}
        if extra:
            problem(where, "unknown font fields %s" % sorted(extra))
    dm = o.get("displayMode")
    if not isinstance(dm, dict):
        problem(where, "displayMode missing")
        return
    mode, opt, num = dm.get("mode"), dm.get("modeOpt"), dm.get("modeOptNum")
    if mode not in MODE_OPTIONS or opt not in MODE_OPTIONS.get(mode, set()):
        problem(where, "displayMode %r/%r is not offered" % (mode, opt))
    elif not isinstance(num, int) or not MODE_OPT_RANGE[opt][0] <= num <= MODE_OPT_RANGE[opt][1]:
        problem(where, "modeOptNum %r outside the range of option %d" % (num, opt))
    if dm.get("modeOptCombineRes") not in (0, 1):
        problem(where, "modeOptCombineRes must be 0 or 1")
    if set(dm) - {"mode", "modeOpt", "modeOptNum", "modeOptCombineRes"}:
        problem(where, "unknown displayMode fields")


def json_sources(root, folder):
    """(where, parsed file, set name) for every .json file of content/<folder>."""
    d = os.path.join(root, "content", folder)
    for f in sorted(os.listdir(d)) if os.path.isdir(d) else []:
        if not f.endswith(".json"):
            continue
        where = rel(os.path.join(d, f), root)
        with open(os.path.join(d, f), encoding="utf-8") as fh:
            try:
                data = json.load(fh)
            except ValueError as e:
                problem(where, "not valid JSON: %s" % e)
                continue
        yield where, data, data.get("set", "")


def check_options(root):
    sets = {}
    for where, data, setname in json_sources(root, "options"):
        if not setname.startswith("#"):
            problem(where, "a built-in set name begins with #")
        names = []
        for i, o in enumerate(data.get("options", [])):
            check_option("%s option %d (%s)" % (where, i, o.get("name")), o)
            names.append(o.get("name"))
        if len(set(names)) != len(names):
            problem(where, "duplicate option names")
        if not names:
            problem(where, "no options")
        sets[setname] = set(names)
    for need in ("# Standard Options", "# Standard Voice Options", "# Fluency Voice Drill Options"):
        if need not in sets:
            problem("content/options", "set %r missing" % need)
    return sets


# ---------------------------------------------------------------- drills

SESSION_FIELDS = {"readingMaterialSet", "readingMaterial", "presetOptionsSet", "presetOption",
                  "bExplicit", "relativeMultiplier", "bRelativeForceToChar", "explicitSpeed",
                  "explicitSpeedType", "textToSpeechSpeed"}


def drill_texts(root):
    d = os.path.join(root, "content", "drilltext")
    out = {}
    for s in sorted(os.listdir(d)) if os.path.isdir(d) else []:
        sd = os.path.join(d, s)
        if not os.path.isdir(sd):
            continue
        names = set()
        for f in sorted(os.listdir(sd)):
            where = rel(os.path.join(sd, f), root)
            if not f.endswith(".txt") or f.startswith("."):
                problem(where, "a drill text is a .txt file")
                continue
            text = read_text(os.path.join(sd, f), root)
            if "@" in text:
                problem(where, 'holds "@" (removed when read)')
            if "\t" in text:
                problem(where, "holds a tab")
            wc = word_count(text)
            if not 150 <= wc <= 900:
                problem(where, "%d words (want 150 to 900)" % wc)
            if "QUICKLEAF IMAGE FILE" in text:
                problem(where, "image drills need pictures; none ship")
            names.add(f[:-4])
            if len(f[:-4].encode()) > 79:
                problem(where, "name longer than 79 bytes")
        out[s] = names
    return out


def check_drills(root, option_sets):
    texts = drill_texts(root)
    drills = {}
    for where, data, setname in json_sources(root, "drills"):
        names = []
        for drill in data.get("drills", []):
            dn = drill.get("name", "")
            dw = "%s drill %r" % (where, dn)
            if not dn or len(dn.encode()) > 79:
                problem(dw, "drill name missing or longer than 79 bytes")
            names.append(dn)
            sessions = drill.get("sessions", [])
            if not sessions:
                problem(dw, "no sessions")
            for k, s in enumerate(sessions, 1):
                sw = "%s session %d" % (dw, k)
                if set(s) != SESSION_FIELDS:
                    problem(sw, "fields differ: missing %s, unknown %s"
                            % (sorted(SESSION_FIELDS - set(s)), sorted(set(s) - SESSION_FIELDS)))
                    continue
                for key in ("readingMaterialSet", "readingMaterial", "presetOptionsSet", "presetOption"):
                    if len(s[key].encode()) > 79:
                        problem(sw, "%s longer than 79 bytes" % key)
                if s["readingMaterial"] not in texts.get(s["readingMaterialSet"], set()):
                    problem(sw, "drill text %s / %s does not exist"
                            % (s["readingMaterialSet"], s["readingMaterial"]))
                if s["presetOption"] not in option_sets.get(s["presetOptionsSet"], set()):
                    problem(sw, "option %s / %s does not exist"
                            % (s["presetOptionsSet"], s["presetOption"]))
                if s["bExplicit"] not in (0, 1) or s["bRelativeForceToChar"] not in (0, 1):
                    problem(sw, "bExplicit and bRelativeForceToChar are 0 or 1")
                if not isinstance(s["relativeMultiplier"], (int, float)) or \
                        not 0.1 <= s["relativeMultiplier"] <= 10:
                    problem(sw, "relativeMultiplier out of range")
                if not isinstance(s["explicitSpeed"], int) or not 1 <= s["explicitSpeed"] <= 999999:
                    problem(sw, "explicitSpeed out of range")
                if s["explicitSpeedType"] not in (0, 1, 2):
                    problem(sw, "explicitSpeedType is 0, 1 or 2")
                if not isinstance(s["textToSpeechSpeed"], int) or not 1 <= s["textToSpeechSpeed"] <= 20:
                    problem(sw, "textToSpeechSpeed is 1 to 20")
        if len(set(names)) != len(names):
            problem(where, "duplicate drill names")
        drills[setname] = set(names)
    if "# Warm-up" not in drills:
        problem("content/drills", 'drill set "# Warm-up" missing')
    return drills


# ---------------------------------------------------------------- game texts

QUOTED = re.compile(r'"([^"]*)"')


def check_game_line(game, line, where):
    if len(line.encode()) > 255:
        problem(where, "longer than 255 bytes")
    if game in (1, 2):
        words = line.split(" ")
        want = 4 if game == 1 else 5
        if len(words) != want or any(w == "" for w in words):
            problem(where, "want %d words with single spaces" % want)
            return
        if any(len(w) > 63 for w in words):
            problem(where, "a word longer than 63 characters")
        if game == 1 and len(set(words)) != 4:
            problem(where, "the four words must differ")
        if game == 2 and words[0] in words[1:]:
            problem(where, "an alternative equals the key word")
        if game == 2 and len(set(words[1:])) != 4:
            problem(where, "the alternatives must differ")
    elif game in (3, 4):
        texts = QUOTED.findall(line)
        want = 4 if game == 3 else 6
        if line.count('"') != 2 * want or len(texts) != want:
            problem(where, "want %d quoted texts" % want)
            return
        outside = QUOTED.sub("", line).strip()
        if outside:
            problem(where, "text outside the quotes: %r" % outside)
        if any(len(t) > 63 for t in texts):
            problem(where, "a text longer than 63 characters")
        if game == 3 and (len(set(texts)) != 4 or any(not t for t in texts)):
            problem(where, "the four texts must be distinct and not empty")
        if game == 4:
            if not texts[0] or not texts[2]:
                problem(where, "the card and the right answer must not be empty")
            answers = [t.lower() for t in texts[2:]]
            if len(set(answers)) != 4:
                problem(where, "the right answer and the three wrong ones must differ ignoring case")


def check_games(root):
    d = os.path.join(root, "content", "library")
    found = {}
    for game in range(1, 6):
        gd = os.path.join(d, "Game%d" % game)
        names = set()
        for f in sorted(os.listdir(gd)) if os.path.isdir(gd) else []:
            path = os.path.join(gd, f)
            where = rel(path, root)
            if not f.endswith(".txt"):
                problem(where, "a game text source is a .txt file")
                continue
            text = read_text(path, root)
            names.add(f[:-4])
            lines = text.split("\n")[:-1]
            if game < 5:
                if len(lines) < 40:
                    problem(where, "only %d lines" % len(lines))
                for n, line in enumerate(lines, 1):
                    if line == "":
                        problem("%s:%d" % (where, n), "an empty line ends the text here")
                        break
                    check_game_line(game, line, "%s:%d" % (where, n))
                if len(set(lines)) != len(lines):
                    problem(where, "repeated lines")
            else:
                words = text.split()
                if len(words) < 300:
                    problem(where, "only %d words; want several pages" % len(words))
                if any(len(w) > 40 for w in words):
                    problem(where, "a word longer than 40 characters")
                if "  " in text:
                    problem(where, "double blanks (they are tokens of their own)")
        found[game] = names
    for game, name in ((1, "# Game Text 1"), (2, "# Game Text 1"), (3, "# Game Text 1"),
                       (4, "# 01 - US State Capitals 1"), (5, "# Reading 1")):
        if name not in found.get(game, set()):
            problem("content/library/Game%d" % game, "%r missing" % name)
    return found


# ---------------------------------------------------------------- courses

KEYWORDS = ["READING_TIPS", "DETERMINE_BRS", "SELF_PACED_TEST", "FORCE_SPEED_TEST",
            "WARM_UP_DRILL", "NORMAL_DRILL", "GAME1", "GAME2", "GAME3", "GAME4", "GAME5"]
FIELDS = {
    "READING_TIPS": [("name", 80), ("description", 400), ("tipsFile", 32)],
    "DETERMINE_BRS": [("name", 80), ("description", 400), ("testSet", 80), ("storyPart", 80)],
    "SELF_PACED_TEST": [("name", 80), ("description", 400), ("testSet", 80), ("storyPart", 80)],
    "FORCE_SPEED_TEST": [("name", 80), ("description", 400)] + [("x%d" % i, 80) for i in range(10)],
    "WARM_UP_DRILL": [("name", 80), ("description", 400), ("drill", 80)],
    "NORMAL_DRILL": [("name", 80), ("description", 400), ("drillSet", 80), ("drill", 80)],
}
for _g in range(1, 6):
    FIELDS["GAME%d" % _g] = [("name", 80), ("description", 400), ("textFile", 80),
                             ("colour", 80), ("level", 80)]


def parse_course(path, root):
    where = rel(path, root)
    with open(path, "rb") as f:
        data = f.read()
    if b"\r" in data:
        problem(where, "carriage return in a course file (lines end with LF)")
    lines = data.decode("ascii", errors="replace").split("\n")
    acts = []
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if len(line) >= 1000:
            problem(where, "line %d is 1000 bytes or more" % i)
        if line.startswith("/"):
            continue
        kind = next((k for k in KEYWORDS if k in line), None)
        if kind is None:
            if line.strip():
                problem(where, "line %d is neither comment nor keyword: %r" % (i, line))
            continue
        act = {"kind": kind, "line": i}
        for fname, limit in FIELDS[kind]:
            if i >= len(lines):
                problem(where, "%s at line %d: file ends inside it" % (kind, act["line"]))
                break
            vline = lines[i]
            i += 1
            parts = vline.split('"')
            if len(parts) < 3:
                problem(where, "line %d: a value line needs two double quotes" % i)
                continue
            value = parts[1]
            if len(value.encode()) > limit:
                problem(where, "line %d: %s longer than %d bytes" % (i, fname, limit))
            act[fname] = value
        acts.append(act)
    return acts


def check_courses(root, test_sets, drills, games):
    d = os.path.join(root, "content", "courses")
    count = 0
    for s in sorted(os.listdir(d)) if os.path.isdir(d) else []:
        sd = os.path.join(d, s)
        if not os.path.isdir(sd):
            continue
        files = os.listdir(sd)
        for f in sorted(files):
            if not f.endswith(".crs"):
                continue
            count += 1
            path = os.path.join(sd, f)
            where = rel(path, root)
            acts = parse_course(path, root)
            if not 1 <= len(acts) <= 99:
                problem(where, "%d activities (want 1 to 99)" % len(acts))
            used = {}
            brs_index = None
            for idx, a in enumerate(acts):
                aw = "%s activity %d (%s, line %d)" % (where, idx, a["kind"], a["line"])
                k = a["kind"]
                if any(kw in a.get("name", "") + a.get("description", "") for kw in KEYWORDS):
                    problem(aw, "a title or description holds an activity keyword")
                if k == "READING_TIPS":
                    tf = a.get("tipsFile", "")
                    if tf not in files:
                        problem(aw, "tips file %r missing" % tf)
                    else:
                        tp = os.path.join(sd, tf)
                        text = read_text(tp, root)
                        if word_count(text) < 80:
                            problem(rel(tp, root), "a tips file this short says little")
                elif k in ("DETERMINE_BRS", "SELF_PACED_TEST"):
                    ts, part = a.get("testSet"), a.get("storyPart", "")
                    if ts not in test_sets:
                        problem(aw, "test set %r does not exist" % ts)
                        continue
                    key = (ts, part)
                    used[key] = used.get(key, 0) + 1
                    if k == "DETERMINE_BRS" and brs_index is None:
                        brs_index = idx
                elif k == "FORCE_SPEED_TEST":
                    problem(aw, "forced-speed activities cannot be run from a course")
                elif k == "WARM_UP_DRILL":
                    if a.get("drill") not in drills.get("# Warm-up", set()):
                        problem(aw, "drill %r is not in # Warm-up" % a.get("drill"))
                elif k == "NORMAL_DRILL":
                    if a.get("drill") not in drills.get(a.get("drillSet"), set()):
                        problem(aw, "drill %r is not in %r" % (a.get("drill"), a.get("drillSet")))
                else:
                    game = int(k[-1])
                    if a.get("textFile") not in games.get(game, set()):
                        problem(aw, "game text %r missing for game %d" % (a.get("textFile"), game))
                    if a.get("colour") not in ("BLACK_ON_WHITE", "YELLOW_ON_BLACK"):
                        problem(aw, "colour is BLACK_ON_WHITE or YELLOW_ON_BLACK")
                    lv = a.get("level", "")
                    if not lv.isdigit() or not 1 <= int(lv) <= 11:
                        problem(aw, "level is 1 to 11")
                if k in ("WARM_UP_DRILL", "NORMAL_DRILL") and (brs_index is None or brs_index > idx):
                    problem(aw, "a drill before the base-reading-speed activity")
            if brs_index is not None and brs_index != 2:
                problem(where, "the base-reading-speed activity should be activity 2 "
                        "(a drill without a speed jumps there)")
            for (ts, part), n in used.items():
                matching = [t for t in test_sets[ts] if part in t]
                if len(matching) < n:
                    problem(where, "%d test activities for %r in %r but only %d stories"
                            % (n, part, ts, len(matching)))
    need = os.path.join(d, "# Double Reading Speed", "Text Level 03.crs")
    if not os.path.exists(need):
        problem("content/courses", "the default course %s is missing" % rel(need, root))
    return count


# ---------------------------------------------------------------- strings

def check_tips(root):
    path = os.path.join(root, "resources", "strings", "Tips", "tips.strings")
    where = rel(path, root)
    if not os.path.exists(path):
        problem(where, "missing")
        return
    seen = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if " = " not in line:
                problem(where, "line %d is not `key = text`" % n)
                continue
            key, text = line.split(" = ", 1)
            if key in seen:
                problem(where, "key %s twice" % key)
            seen[key] = text
            if len(text) < 60:
                problem(where, "%s is too short to be advice" % key)
            if not all(32 <= ord(c) < 127 for c in text):
                problem(where, "%s holds characters outside printable ASCII" % key)
    want = {"tip%02d" % i for i in range(27)}
    if set(seen) != want:
        problem(where, "keys missing %s, extra %s" % (sorted(want - set(seen)), sorted(set(seen) - want)))


def check_example(root):
    path = os.path.join(root, "resources", "example.txt")
    where = rel(path, root)
    if not os.path.exists(path):
        problem(where, "missing")
        return
    text = read_text(path, root)
    for mark in ".!?,:;":
        if mark not in text:
            problem(where, "holds no %r" % mark)
    paras = [p for p in text.split("\n\n") if p.strip()]
    if len(paras) < 3:
        problem(where, "want a few paragraphs")


def main():
    ap = argparse.ArgumentParser(description="Check the content sources.")
    ap.add_argument("--root", default=os.path.normpath(
        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")))
    ap.add_argument("--stats", action="store_true", help="print per-story figures")
    args = ap.parse_args()
    root = args.root
    test_sets = check_test_sets(root, args.stats)
    option_sets = check_options(root)
    drills = check_drills(root, option_sets)
    games = check_games(root)
    courses = check_courses(root, test_sets, drills, games)
    check_tips(root)
    check_example(root)
    for p in problems:
        print(p)
    summary = ", ".join("%s: %d tests" % (k, len(v)) for k, v in test_sets.items())
    print("%s; %d option sets; %d drill sets; %d courses; %d problems"
          % (summary, len(option_sets), len(drills), courses, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
