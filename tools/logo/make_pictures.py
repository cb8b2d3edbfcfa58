#!/usr/bin/env python3
"""Draws the product logo and the two sample image-drill pictures as PNG files.

Standard library only: shapes are sampled on a 4 x 4 grid per pixel for smooth
edges and written with zlib. Run from the repository root:

    python3 tools/logo/make_pictures.py

It writes resources/qls4_logo.png, the desktop icon resources/quickleaf.png
(the logo at 256 pixels) and SharedSupport/ImageDrills/{dot,bar}.png.
"""

import math
import os
import struct
import zlib

SUB = 4  # samples per pixel along each axis


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 8 bits each."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) floats 0..1 for a point in pixel units, or None."""
    rows = []
    n = SUB * SUB
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUB):
                for sx in range(SUB):
                    c = shade(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
                    if c is None:
                        continue
                    r, g, b, a = c
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / n
            if acc[3] > 0:
                colour = [acc[i] / acc[3] for i in range(3)]
            else:
                colour = [0.0, 0.0, 0.0]
            row.append(tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in colour + [alpha]))
        rows.append(row)
    return rows


def inside_rounded_rect(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def logo_shade(size):
    s = float(size)
    top_colour = (0.16, 0.62, 0.42)
    bottom_colour = (0.05, 0.36, 0.30)
    white = (1.0, 1.0, 1.0)
    pale = (0.80, 0.95, 0.86)
    # The leaf: the lens between two circles, tilted 40 degrees.
    angle = math.radians(-40.0)
    cos_a, sin_a = math.cos(angle), math.sin(angle)
    centre_x, centre_y = s * 0.56, s * 0.50
    half_length = s * 0.33
    bulge = s * 0.15
    # A circle through (+-half_length, 0) and (0, +-bulge).
    radius = (half_length ** 2 + bulge ** 2) / (2 * bulge)
    offset = radius - bulge

    def shade(x, y):
        if not inside_rounded_rect(x, y, 0, 0, s, s, s * 0.2):
            return None
        # Leaf coordinates: u along the leaf, v across it.
        dx, dy = x - centre_x, y - centre_y
        u = dx * cos_a - dy * sin_a
        v = dx * sin_a + dy * cos_a
        in_leaf = (u ** 2 + (v - offset) ** 2 <= radius ** 2) and (u ** 2 + (v + offset) ** 2 <= radius ** 2)
        if in_leaf:
            vein = abs(v) < s * 0.012 and abs(u) < half_length * 0.85
            side_vein = False
            for k in (-0.45, -0.1, 0.25):
                # Short veins leaving the midrib towards the tip.
                t = u - half_length * k
                if 0 < t < s * 0.09 and abs(abs(v) - t * 0.9) < s * 0.010:
                    side_vein = True
            return (*((top_colour if vein or side_vein else white)), 1.0)
        # Stem from the leaf's base.
        if -half_length * 1.25 < u < -half_length * 0.9 and abs(v) < s * 0.014:
            return (*white, 1.0)
        # Three speed lines behind the leaf.
        for i, line_y in enumerate((0.34, 0.50, 0.66)):
            length = (0.20, 0.26, 0.16)[i]
            if abs(y - s * line_y) < s * 0.018 and s * 0.10 < x < s * (0.10 + length):
                return (*pale, 1.0)
        return (*mix(top_colour, bottom_colour, y / s), 1.0)

    return shade


def dot_shade(size):
    c = size / 2.0

    def shade(x, y):
        d = math.hypot(x - c, y - c)
        if d > c * 0.9:
            return None
        return (*mix((0.95, 0.35, 0.25), (0.75, 0.12, 0.10), d / (c * 0.9)), 1.0)

    return shade


def bar_shade(width, height):
    def shade(x, y):
        if not inside_rounded_rect(x, y, 4, 4, width - 4, height - 4, height * 0.25):
            return None
        if abs(y - height / 2) < height * 0.08 and width * 0.2 < x < width * 0.8:
            return (1.0, 1.0, 1.0, 1.0)
        return (*mix((0.30, 0.55, 0.95), (0.12, 0.30, 0.70), y / height), 1.0)

    return shade


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    write_png(os.path.join(root, "resources", "qls4_logo.png"), 128, 128, render(128, 128, logo_shade(128)))
    write_png(os.path.join(root, "resources", "quickleaf.png"), 256, 256, render(256, 256, logo_shade(256)))
    write_png(os.path.join(root, "SharedSupport", "ImageDrills", "dot.png"), 64, 64, render(64, 64, dot_shade(64)))
    write_png(os.path.join(root, "SharedSupport", "ImageDrills", "bar.png"), 200, 100,
              render(200, 100, bar_shade(200, 100)))


if __name__ == "__main__":
    main()
