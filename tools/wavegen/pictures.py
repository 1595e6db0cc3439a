#!/usr/bin/env python3
"""Contact sheets of the wavetables as the engine builds them ("Clean"):
each table drawn as a stack of its 64 waves, front to back, with the RMS of
each wave as a bar on the right. For looking at the data while voicing it.

    pictures.py --out DIR     write sheet-2.3-*.png, sheet-2.0-*.png into DIR
"""
import argparse
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True

import report       # noqa: E402
import romwaves     # noqa: E402

CELL_W, CELL_H = 300, 230
WAVE_W = 190
STEP_X, STEP_Y = 1.2, 2.3
AMP = 34.0
BACKGROUND = (16, 20, 24)
COLUMNS, ROWS = 4, 4


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def draw_table(pixels, width, ox, oy, waves, rms):
    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < len(pixels) // (3 * width):
            i = (y * width + x) * 3
            pixels[i:i + 3] = colour
    base_y = oy + CELL_H - 14
    for w in range(63, -1, -1):
        left = ox + 6 + int(w * STEP_X)
        zero = base_y - int(AMP) - int(w * STEP_Y)
        if w >= 60:
            colour = (255, 176, 64)
        else:
            t = w / 59.0
            colour = (int(127 + (40 - 127) * t), int(240 + (80 - 240) * t), int(255 + (160 - 255) * t))
        previous = None
        for x in range(WAVE_W):
            pos = x * 127.0 / (WAVE_W - 1)
            i = int(pos)
            f = pos - i
            v = waves[w][i] + (waves[w][min(i + 1, 127)] - waves[w][i]) * f
            v = max(-40000, min(40000, v))
            y = zero - int(round(v * AMP / 32768.0))
            for yy in range(y + 1, zero + int(AMP) + 1):
                put(left + x, yy, BACKGROUND)
            a, b = (y, y) if previous is None else (min(previous, y), max(previous, y))
            for yy in range(a, b + 1):
                put(left + x, yy, colour)
            previous = y
    # RMS bars: one row per position, -24..0 dBFS.
    bx = ox + WAVE_W + 90
    for w in range(60):
        length = max(0, int((rms[w] + 24.0) * 1.2))
        y = oy + 10 + 3 * w
        for x in range(length):
            put(bx + x, y, (200, 200, 90))
        put(bx + int(18 * 1.2), y, (255, 80, 80))       # -6 dBFS mark


def sheet(path, entries):
    width, height = CELL_W * COLUMNS, CELL_H * ROWS
    pixels = bytearray(list(BACKGROUND) * (width * height))
    for i, (waves, rms) in enumerate(entries):
        ox, oy = (i % COLUMNS) * CELL_W, (i // COLUMNS) * CELL_H
        for x in range(CELL_W):
            y = oy + CELL_H - 1
            j = (y * width + ox + x) * 3
            pixels[j:j + 3] = bytes((60, 60, 60))
        draw_table(pixels, width, ox, oy, waves, rms)
    write_png(path, width, height, pixels)


def main():
    parser = argparse.ArgumentParser(description="Draw contact sheets of the wavetables.")
    parser.add_argument("--out", required=True)
    parser.add_argument("--model", default="2.3", choices=romwaves.MODEL_NAMES)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    data = romwaves.RomData()
    model = romwaves.MODEL_NAMES.index(args.model)
    tables = list(range(30 if model == 0 else 32)) + ([] if model == 0 else list(range(33, 65)))
    per_sheet = COLUMNS * ROWS
    listing = []
    for start in range(0, len(tables), per_sheet):
        entries = []
        for table in tables[start:start + per_sheet]:
            waves = data.table(model, table)
            rms = [report.rms_db(report.harmonics(w)) for w in waves[:60]]
            entries.append((waves, rms))
        name = os.path.join(args.out, "sheet-{}-{}.png".format(args.model, start // per_sheet))
        sheet(name, entries)
        listing.append("{}: tables {}".format(name, ", ".join(str(t) for t in tables[start:start + per_sheet])))
    print("\n".join(listing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
