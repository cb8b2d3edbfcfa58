#!/usr/bin/env python3
"""Makes the wizard's hover sound: original work, standard library only.

    python3 tools/wizard/make_wizard_sound.py        (from the repository root)

It writes resources/wizard.wav: a soft two-note chime rising a fifth, 0.16 s,
played when the mouse comes onto a Menu Mode picture. 22,050 Hz, 16-bit
mono, as the games' sounds.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "games"))
from make_game_media import RATE, envelope, fade_out, write_wav  # noqa: E402


def chime():
    n = int(RATE * 0.16)
    out = []
    for i in range(n):
        t = i / RATE
        first = math.sin(2 * math.pi * 880 * t) * envelope(t, 0.003, 0.05)
        second = math.sin(2 * math.pi * 1320 * t) * envelope(max(0.0, t - 0.05), 0.003, 0.06) if t > 0.05 else 0.0
        out.append(0.35 * (first + second))
    return fade_out(out)


if __name__ == "__main__":
    write_wav(os.path.join("resources", "wizard.wav"), chime())
    print("wrote resources/wizard.wav")
