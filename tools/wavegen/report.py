#!/usr/bin/env python3
"""Voicing report: how each wavetable sounds as the oscillator plays it.

Measured on the band-limited "Clean" waves (harmonics 1..63 of each 128-sample
wave, as the wave sets keep them), positions 0..59 (60..63 are the fixed waves
every table shares):

- RMS of each wave in dBFS (32768 = 0 dBFS): its range within the table and
  its median;
- crossfade dip: how far an in-between wave falls below the quieter of the two
  waves it is made from, in dB: the waves that key-list interpolation computes
  between two keys, and the oscillator's half-way blend of neighbouring
  positions;
- brightness path: the spectral centroid (harmonic number, weighted by
  magnitude) on an octave scale; "span" is how far apart its darkest and
  brightest waves are in octaves, "step" the largest move from one position
  to the next as a multiple of the mean move (1 = evenly spaced);
- change: how far the magnitude spectrum gets from wave 0's (1 - cosine
  similarity), which catches tables that move without getting brighter;
- image: the strongest image that the oscillator's linear interpolation of a
  band-limited table leaves, relative to the RMS of that table, at the worst
  band-limited level (so at the worst note); harmonic h of a table of N
  samples has an image (h / (N - h))^2 as loud as itself;
- crest: the largest peak-to-RMS ratio of a wave, in dB.

    report.py                 print the report
    report.py --out FILE      write it to FILE
"""
import argparse
import cmath
import math
import sys

sys.dont_write_bytecode = True

import romwaves     # noqa: E402

FULL_SCALE = 32768.0
TOP_HARMONIC = 63
# Band-limited levels that differ at "Clean": harmonics kept and table length.
# Levels 1..3 share level 0's table; levels 6..9 have images below -70 dB.
CLEAN_LEVELS = ((63, 1024), (32, 512), (16, 512))

# Targets.
RMS_RANGE_DB = 6.0
MEDIAN_WINDOW_DB = 6.0          # medians within +-3 dB of each other
DIP_DB = 3.0
IMAGE_DB = -60.0
STEP_RATIO = 3.0
MIN_SPAN_OCT = 0.5
MIN_CHANGE = 0.1

ROM_NAMES = ("Resonant", "Resonant 2", "Mallet Syn", "Square Sweep", "Bellish", "Pulse Sweep",
             "Saw Sweep", "Mellow Saw", "Feedback", "Add Harm", "Reso 3 HP", "Wind Syn",
             "High Harm", "Clipper", "Organ Syn", "Square Saw", "Formant 1", "Polated",
             "Transient", "Electric P", "Robotic", "Strong Harm", "Perc Organ", "Clip Sweep",
             "Reso Harms", "2 Echoes", "Formant 2", "Formant Vocal", "Sync", "PWM",
             "Upper Waves", "Piano Sax")

# Tables whose figures are outside a target on purpose, with the reason; the
# keys are (model, table) with model None for every model.
EXCEPTIONS = {}


def fft(values):
    """Iterative radix-2 transform of a list whose length is a power of two."""
    n = len(values)
    out = [complex(v) for v in values]
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            out[i], out[j] = out[j], out[i]
    size = 2
    while size <= n:
        step = cmath.exp(-2j * math.pi / size)
        for start in range(0, n, size):
            w = 1.0
            for k in range(size // 2):
                a = out[start + k]
                b = out[start + k + size // 2] * w
                out[start + k] = a + b
                out[start + k + size // 2] = a - b
                w *= step
        size *= 2
    return out


def harmonics(wave):
    """Complex amplitudes of harmonics 1..63 (index 0 unused), full scale 1."""
    spectrum = fft(wave)
    return [0j] + [2.0 * spectrum[h] / (len(wave) * FULL_SCALE) for h in range(1, TOP_HARMONIC + 1)]


def power(spec, top=TOP_HARMONIC):
    return sum(abs(c) ** 2 for c in spec[1:top + 1]) / 2.0


def db(x, floor=1e-12):
    return 10.0 * math.log10(max(x, floor))


def rms_db(spec):
    return db(power(spec))


def centroid(spec):
    weights = [abs(c) for c in spec]
    total = sum(weights[1:])
    if total <= 0:
        return 1.0
    return sum(h * weights[h] for h in range(1, len(spec))) / total


def worst_image_db(spec):
    """The strongest single image of a level's table relative to the level's
    RMS, the worst level."""
    worst = -200.0
    for top, length in CLEAN_LEVELS:
        level_power = power(spec, top)
        if level_power <= 0:
            continue
        for h in range(1, top + 1):
            image = abs(spec[h]) * (h / (length - h)) ** 2
            if image > 0:
                worst = max(worst, db(image * image / 2.0 / level_power))
    return worst


def change(a, b):
    """1 - cosine similarity of two magnitude spectra: 0 for the same
    spectrum, about 0.13 between a sawtooth and a square."""
    ma, mb = [abs(c) for c in a[1:]], [abs(c) for c in b[1:]]
    dot = sum(x * y for x, y in zip(ma, mb))
    norm = math.sqrt(sum(x * x for x in ma) * sum(y * y for y in mb))
    return 1.0 - dot / norm if norm > 0 else 0.0


def crest_db(wave):
    spec_power = sum(v * v for v in wave) / len(wave)
    peak = max(abs(v) for v in wave)
    if spec_power <= 0 or peak == 0:
        return 0.0
    return 20.0 * math.log10(peak / math.sqrt(spec_power))


def median(values):
    s = sorted(values)
    n = len(s)
    return s[n // 2] if n % 2 else 0.5 * (s[n // 2 - 1] + s[n // 2])


class TableFigures:
    def __init__(self, model, table, name, waves, key_positions):
        self.model, self.table, self.name = model, table, name
        specs = [harmonics(w) for w in waves[:60]]
        self.rms = [rms_db(s) for s in specs]
        self.rms_min, self.rms_max = min(self.rms), max(self.rms)
        self.range = self.rms_max - self.rms_min
        self.median = median(self.rms)
        self.crest = max(crest_db(w) for w in waves[:60])

        # Crossfade dips: neighbouring positions blended half-way, and the
        # waves computed between two keys.
        self.dip, self.dip_at = -99.0, 0
        for w in range(59):
            mid = [0.5 * (a + b) for a, b in zip(specs[w], specs[w + 1])]
            dip = min(self.rms[w], self.rms[w + 1]) - rms_db(mid)
            if dip > self.dip:
                self.dip, self.dip_at = dip, w + 0.5
        if key_positions:
            positions = [min(p, 59) for p, _ in key_positions]
            for w in range(60):
                lower = max([p for p in positions if p <= w], default=None)
                upper = min([p for p in positions if p >= w], default=None)
                if lower is None or upper is None or lower == w or upper == w:
                    continue
                dip = min(self.rms[lower], self.rms[upper]) - self.rms[w]
                if dip > self.dip:
                    self.dip, self.dip_at = dip, w

        octaves = [math.log2(centroid(s)) for s in specs]
        moves = [abs(b - a) for a, b in zip(octaves, octaves[1:])]
        self.travel = sum(moves)
        self.span = max(octaves) - min(octaves)
        self.step = max(moves) / (self.travel / len(moves)) if self.travel > 1e-9 else 0.0
        self.step_at = moves.index(max(moves)) + 0.5
        self.image = max(worst_image_db(s) for s in specs)
        self.change = max(change(specs[0], s) for s in specs)

    def failures(self):
        out = []
        if self.range > RMS_RANGE_DB:
            out.append("range")
        if self.dip > DIP_DB:
            out.append("dip")
        if self.image > IMAGE_DB:
            out.append("image")
        if self.step > STEP_RATIO:
            out.append("step")
        if self.span < MIN_SPAN_OCT and self.change < MIN_CHANGE:
            out.append("static")
        return out


def designed_tables(data):
    """(model, table, name, waves, key positions) of every table that is ours
    to voice: model 2.3 in full, and the model 2.0 and 2.2 tables whose data
    differ from it."""
    out = []
    for table in list(range(32)) + list(range(33, 65)):
        name = ROM_NAMES[table] if table < 32 else romwaves.generate.extratables.EXTRA_TABLES[table - 33][0]
        keyed = table < 32 and table not in (romwaves.SYNC, romwaves.PWM, romwaves.PIANO_SAX)
        out.append((2, table, name, data.table(2, table), data.key_positions(2, table) if keyed else None))
    for table in range(28):
        out.append((0, table, ROM_NAMES[table], data.table(0, table), data.key_positions(0, table)))
    for table in (romwaves.CLIPPER, romwaves.PIANO_SAX):
        keyed = table == romwaves.CLIPPER
        out.append((1, table, ROM_NAMES[table], data.table(1, table), data.key_positions(1, table) if keyed else None))
    return out


def exception_of(figures):
    return EXCEPTIONS.get((figures.model, figures.table)) or EXCEPTIONS.get((None, figures.table))


def measure(data=None):
    data = data or romwaves.RomData()
    return [TableFigures(*entry) for entry in designed_tables(data)]


def format_report(all_figures):
    lines = ["Voicing report of the wave data (generated by tools/wavegen/report.py; do not edit).", "",
             "Band-limited \"Clean\" waves, positions 0..59. RMS in dBFS; dip in dB below the quieter",
             "of the two waves a blend is made from (at position p, or half-way between p-0.5 and p+0.5);",
             "span: octaves between the darkest and brightest spectral centroid; step: largest move of the",
             "centroid between neighbouring positions as a multiple of the mean move (at position p); chg:",
             "largest spectral change from wave 0 (1 - cosine similarity of the magnitudes; saw to square",
             "0.13); image: strongest interpolation image at the worst band-limited level relative to",
             "that level's RMS; crest: largest peak-to-RMS ratio. Targets: range <= {:.0f} dB, medians"
             .format(RMS_RANGE_DB),
             "within a {:.0f} dB window, dip <= {:.0f} dB, image <= {:.0f} dB, step <= {:.0f}, and movement: span >= {}"
             .format(MEDIAN_WINDOW_DB, DIP_DB, IMAGE_DB, STEP_RATIO, MIN_SPAN_OCT),
             "octave or chg >= {}. Flags name the targets missed (\"static\" for too little movement);"
             .format(MIN_CHANGE),
             "\"ok*\" marks a table that misses one on purpose (see the list at the end).", ""]
    header = "{:>5} {:<14} {:>6} {:>6} {:>5} {:>6} {:>5} {:>5} {:>5} {:>4} {:>5} {:>4} {:>6} {:>5}  {}".format(
        "table", "name", "min", "max", "range", "median", "dip", "at", "span", "step", "at", "chg", "image", "crest", "flags")
    counted = []
    for model in (2, 0, 1):
        rows = [f for f in all_figures if f.model == model]
        title = {2: "Model 2.3", 0: "Model 2.0 (its own lists)", 1: "Model 2.2 (its own Clipper keys and Piano Sax)"}
        lines += ["## " + title[model], "", header]
        for f in rows:
            flags = f.failures()
            exception = exception_of(f)
            if exception:
                flags = [x for x in flags if x not in exception[0]]
            mark = ",".join(flags) if flags else ("ok*" if exception and f.failures() else "ok")
            lines.append("{:>5} {:<14} {:6.1f} {:6.1f} {:5.1f} {:6.1f} {:5.1f} {:5} {:5.2f} {:4.1f} {:5} {:4.2f} {:6.1f} {:5.1f}  {}".format(
                f.table, f.name[:14], f.rms_min, f.rms_max, f.range, f.median, f.dip, f.dip_at,
                f.span, f.step, f.step_at, f.change, f.image, f.crest, mark))
            if not (exception and "median" in exception[0]):
                counted.append(f)
        lines.append("")
    medians = [f.median for f in counted]
    low, high = min(medians), max(medians)
    lines += ["Medians of the tables held to the window: {:.1f} .. {:.1f} dBFS (spread {:.1f} dB, target {:.0f})"
              .format(low, high, high - low, MEDIAN_WINDOW_DB)]
    outside = sorted(counted, key=lambda f: f.median)
    lines += ["Quietest: " + ", ".join("{} {} {:.1f}".format(model_name(f.model), f.name, f.median) for f in outside[:3]),
              "Loudest: " + ", ".join("{} {} {:.1f}".format(model_name(f.model), f.name, f.median) for f in outside[-3:]),
              ""]
    if EXCEPTIONS:
        lines += ["Exceptions:", ""]
        for (model, table), (targets, why) in EXCEPTIONS.items():
            which = "every model" if model is None else "model " + model_name(model)
            name = ROM_NAMES[table] if table < 32 else romwaves.generate.extratables.EXTRA_TABLES[table - 33][0]
            lines.append("- {} {} ({}): {}: {}".format(table, name, which, ", ".join(targets), why))
        lines.append("")
    return "\n".join(lines)


def model_name(model):
    return romwaves.MODEL_NAMES[model]


def main():
    parser = argparse.ArgumentParser(description="Print the voicing report of the wave data.")
    parser.add_argument("--out", help="file to write the report into")
    args = parser.parse_args()
    text = format_report(measure())
    if args.out:
        with open(args.out, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    else:
        print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
