#!/usr/bin/env python3
"""Makes the games' sounds and smileys: original work, standard library only.

    python3 tools/games/make_game_media.py        (from the repository root)

It writes into resources/:
- Clinkf.wav: the right-answer sound, a short bright clink (two bell partials
  with a fast decay), 0.18 s;
- Cybrclf.wav: the wrong-answer sound, a short low buzz that falls a little
  in pitch, 0.24 s;
- smiley1.png to smiley5.png: the smiley of each game, 64 x 64, one colour
  per game.
Both sounds are 22,050 Hz, 16-bit mono, so they start at once on any device.
"""

import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "logo"))
from make_pictures import render, write_png  # noqa: E402

RATE = 22050


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def envelope(t, attack, decay):
    """A quick rise, then an exponential fall."""
    return min(1.0, t / attack) * math.exp(-t / decay)


def clink():
    n = int(RATE * 0.18)
    out = []
    for i in range(n):
        t = i / RATE
        tone = (0.55 * math.sin(2 * math.pi * 1760 * t) + 0.30 * math.sin(2 * math.pi * 2637 * t) +
                0.15 * math.sin(2 * math.pi * 4186 * t))
        out.append(0.8 * tone * envelope(t, 0.002, 0.045))
    return fade_out(out)


def buzz():
    n = int(RATE * 0.24)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 170 - 40 * t / 0.24
        phase += 2 * math.pi * freq / RATE
        # A soft square: the odd partials of the fundamental.
        tone = sum(math.sin(k * phase) / k for k in (1, 3, 5, 7))
        out.append(0.45 * tone * envelope(t, 0.004, 0.12))
    return fade_out(out)


def fade_out(samples, ms=8):
    """The last few milliseconds fall to silence, so the sound ends without a click."""
    k = int(RATE * ms / 1000)
    for i in range(k):
        samples[-1 - i] *= i / k
    return samples


SMILEY_COLOURS = [
    (1.00, 0.80, 0.15),  # 1 Eye-Span: yellow
    (1.00, 0.58, 0.20),  # 2 Eye-Span Comprehension: orange
    (0.35, 0.80, 0.40),  # 3 Tachistoscope: green
    (0.35, 0.62, 0.95),  # 4 Flash Card: blue
    (0.70, 0.50, 0.90),  # 5 Search/Scan: violet
]
INK = (0.18, 0.12, 0.08, 1.0)


def smiley_shade(size, colour):
    c = size / 2.0
    radius = size / 2.0 - 2.0

    def shade(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        if d > radius:
            return None
        if d > radius - 2.2:
            return INK  # the rim
        # Eyes: two upright ovals.
        for ex in (-0.36, 0.36):
            if ((dx - ex * radius) / (0.10 * radius)) ** 2 + ((dy + 0.22 * radius) / (0.17 * radius)) ** 2 <= 1:
                return INK
        # The smile: a band of a circle below the centre.
        ring = math.hypot(dx, dy + 0.05 * radius)
        if 0.50 * radius <= ring <= 0.62 * radius and dy > 0.12 * radius:
            return INK
        # A little light from the upper left.
        light = max(0.0, 1.0 - math.hypot(dx + 0.35 * radius, dy + 0.35 * radius) / (1.3 * radius))
        r, g, b = (min(1.0, v + 0.25 * light) for v in colour)
        return (r, g, b, 1.0)

    return shade


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "..", "resources")
    write_wav(os.path.join(out, "Clinkf.wav"), clink())
    write_wav(os.path.join(out, "Cybrclf.wav"), buzz())
    for game, colour in enumerate(SMILEY_COLOURS, start=1):
        write_png(os.path.join(out, "smiley%d.png" % game), 64, 64, render(64, 64, smiley_shade(64, colour)))


if __name__ == "__main__":
    main()
