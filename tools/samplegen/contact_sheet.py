#!/usr/bin/env python3
"""Draws the spectrograms of the WTB Library samples on one sheet
(docs/wtb-samples.png): one tile per sample in the bank's order, time left
to right over the whole sample (the loop between two ticks), frequency
upwards on a log scale from 40 Hz to 11 kHz, level in dB as brightness.

    python3 tools/samplegen/contact_sheet.py [--out docs/wtb-samples.png]
Standard library only."""
import argparse
import cmath
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import catalogue  # noqa: E402
import wavfile  # noqa: E402

COLUMNS = 6
TILE_W, TILE_H = 150, 72
LABEL_H = 9
GAP = 4
FFT_SIZE = 1024
LOW_HZ, HIGH_HZ = 40.0, 11000.0
FLOOR_DB = -90.0
LEVELS = 64  # shades of the level palette; two more entries for text and ticks

# 3 x 5 glyphs, rows top to bottom, "#" lit.
FONT = {
    "A": "### #.# ### #.# #.#", "B": "##. #.# ##. #.# ##.", "C": "### #.. #.. #.. ###", "D": "##. #.# #.# #.# ##.",
    "E": "### #.. ##. #.. ###", "F": "### #.. ##. #.. #..", "G": "### #.. #.# #.# ###", "H": "#.# #.# ### #.# #.#",
    "I": "### .#. .#. .#. ###", "J": "..# ..# ..# #.# ###", "K": "#.# #.# ##. #.# #.#", "L": "#.. #.. #.. #.. ###",
    "M": "#.# ### ### #.# #.#", "N": "##. #.# #.# #.# #.#", "O": "### #.# #.# #.# ###", "P": "### #.# ### #.. #..",
    "Q": "### #.# #.# ### ..#", "R": "##. #.# ##. #.# #.#", "S": "### #.. ### ..# ###", "T": "### .#. .#. .#. .#.",
    "U": "#.# #.# #.# #.# ###", "V": "#.# #.# #.# #.# .#.", "W": "#.# #.# ### ### #.#", "X": "#.# #.# .#. #.# #.#",
    "Y": "#.# #.# .#. .#. .#.", "Z": "### ..# .#. #.. ###", " ": "... ... ... ... ...",
}


def fft(xs):
    n = len(xs)
    if n == 1:
        return xs
    even, odd = fft(xs[0::2]), fft(xs[1::2])
    out = [0j] * n
    for k in range(n // 2):
        t = cmath.exp(-2j * math.pi * k / n) * odd[k]
        out[k], out[k + n // 2] = even[k] + t, even[k] - t
    return out


def spectrogram(samples, rate):
    """TILE_H x TILE_W shades, row 0 at the top."""
    window = [0.5 - 0.5 * math.cos(2 * math.pi * i / FFT_SIZE) for i in range(FFT_SIZE)]
    padded = [0.0] * (FFT_SIZE // 2) + [s / 32768.0 for s in samples] + [0.0] * FFT_SIZE
    bins = []
    for row in range(TILE_H):
        hz = LOW_HZ * (HIGH_HZ / LOW_HZ) ** ((TILE_H - 1 - row) / (TILE_H - 1))
        bins.append(min(FFT_SIZE // 2 - 1, hz * FFT_SIZE / rate))
    tile = [[0] * TILE_W for _ in range(TILE_H)]
    for col in range(TILE_W):
        at = int(col * len(samples) / TILE_W)
        spectrum = fft([complex(x * w) for x, w in zip(padded[at:at + FFT_SIZE], window)])
        power = [abs(c) ** 2 for c in spectrum[:FFT_SIZE // 2 + 1]]
        for row, b in enumerate(bins):
            i = int(b)
            p = power[i] + (power[i + 1] - power[i]) * (b - i)
            db = 10.0 * math.log10(p / (FFT_SIZE / 4.0) ** 2 + 1e-12)
            tile[row][col] = max(0, min(LEVELS - 1, int((db - FLOOR_DB) / -FLOOR_DB * LEVELS)))
    return tile


def palette():
    colours = []
    for i in range(LEVELS):
        u = i / (LEVELS - 1)
        red = min(1.0, 1.6 * u ** 1.5)
        blue = min(1.0, 0.15 + 0.9 * u) * (1 - u ** 3) ** 0.5
        colours.append((int(255 * red), int(255 * u ** 2.2), int(255 * blue)))
    return colours + [(230, 236, 255), (255, 120, 60)]


TEXT, TICK = LEVELS, LEVELS + 1


def png(pixels, colours):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(row) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c) for c in colours)) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def draw_text(pixels, x, y, text):
    for ch in text.upper():
        rows = FONT.get(ch, FONT[" "]).split()
        for dy, line in enumerate(rows):
            for dx, lit in enumerate(line):
                if lit == "#":
                    pixels[y + dy][x + dx] = TEXT
        x += 4


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "wtb-samples.png"))
    args = parser.parse_args()
    entries = catalogue.samples()
    rows = (len(entries) + COLUMNS - 1) // COLUMNS
    width = COLUMNS * (TILE_W + GAP) + GAP
    height = rows * (TILE_H + LABEL_H + GAP) + GAP
    pixels = [[0] * width for _ in range(height)]
    for i, (name, root, loop) in enumerate(entries):
        with open(os.path.join(ROOT, "samples", catalogue.FOLDER, name + ".wav"), "rb") as f:
            rate, samples = wavfile.read_wav(f.read())
        x0 = GAP + (i % COLUMNS) * (TILE_W + GAP)
        y0 = GAP + (i // COLUMNS) * (TILE_H + LABEL_H + GAP)
        draw_text(pixels, x0, y0, name)
        tile = spectrogram(samples, rate)
        for r in range(TILE_H):
            pixels[y0 + LABEL_H + r][x0:x0 + TILE_W] = tile[r]
        for point in loop or ():
            col = x0 + min(TILE_W - 1, int(point * TILE_W / len(samples)))
            for r in range(4):
                pixels[y0 + LABEL_H + TILE_H - 1 - r][col] = TICK
    with open(args.out, "wb") as f:
        f.write(png(pixels, palette()))
    print("wrote {} ({} bytes)".format(os.path.relpath(args.out, ROOT), os.path.getsize(args.out)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
