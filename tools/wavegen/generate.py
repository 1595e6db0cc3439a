#!/usr/bin/env python3
"""Computes every stored wave table of the synthesizer and writes them as C++
sources. Python 3 standard library only.

    generate.py --out DIR     write the sources into DIR
    generate.py --check DIR   regenerate into a temporary folder and compare
                              with DIR byte for byte (exit 1 on a difference)

Besides the sources it writes VOICING.txt, the voicing report (report.py) of
the data it has made.
"""
import argparse
import filecmp
import math
import os
import sys
import tempfile

sys.dont_write_bytecode = True

import emit                      # noqa: E402
import extratables               # noqa: E402
import keylists                  # noqa: E402
import keywaves                  # noqa: E402
import pianosax                  # noqa: E402
import readme                    # noqa: E402
import report                    # noqa: E402
import romwaves                  # noqa: E402
from wavelib import loudness_peak, perceptual_steps, quantise_key, quantise_signed, steps   # noqa: E402

ROM_TABLE_NAMES = keylists.ROM_TABLE_NAMES


def key_wave_data():
    keys, labels = [None] * 372, [None] * 372
    for first, name, waves, peak_level, _ in keywaves.families():
        for i, wave in enumerate(waves):
            level = loudness_peak(wave) if peak_level is keywaves.LEVELLED else peak_level
            keys[first + i] = quantise_key(wave, level)
            labels[first + i] = name if len(waves) == 1 else "{} {}".format(name, i)
    keys22 = [quantise_key(w, loudness_peak(w)) for w in keywaves.key_variants_22()]
    return keys, keys22, labels


# Stored full waves peak at most here, so that correcting their rounding to a
# zero sum can never carry a sample past the signed byte.
FULL_WAVE_TOP = 125.0


def extra_table_data():
    tables = []
    for name, design, _ in extratables.EXTRA_TABLES:
        spacing = steps(60) if name in extratables.EVEN_SPACED else perceptual_steps(design, 60)
        waves = [design(t) for t in spacing]
        tables.append([quantise_signed(w, loudness_peak(w, high=FULL_WAVE_TOP)) for w in waves])
    return tables


def pwm_levels():
    return [round(1510 + 203 * w / 59) for w in range(60)] + [0, 0, 0, 0]


def sine_table():
    return [int(math.floor(32767.0 * math.sin(2.0 * math.pi * i / 4096.0) + 0.5)) for i in range(5120)]


def sinc_table():
    # Weights of a 128-step staircase's images: 0 at multiples of 128.
    values = [32767]
    for k in range(1, 513):
        x = math.pi * k / 128.0
        values.append(int(math.floor(32767.0 * math.sin(x) / x + 0.5)))
    return values


def piano_sax_voicings():
    return {"2.2": pianosax.piano_sax_waves("2.2"), "2.3": pianosax.piano_sax_waves("2.3")}


def computed_tables():
    """(key waves, model 2.2 keys, extra tables, Piano Sax voicings, PWM levels)."""
    keys, keys22, _ = key_wave_data()
    return keys, keys22, extra_table_data(), piano_sax_voicings(), pwm_levels()


def sources():
    keys, keys22, labels = key_wave_data()
    extra = extra_table_data()
    piano_sax = piano_sax_voicings()
    data = romwaves.RomData((keys, keys22, extra, piano_sax, pwm_levels()))
    return {
        "KeyWaves.cpp": emit.key_waves_source(keys, keys22, labels),
        "KeyLists.cpp": emit.key_lists_source(keylists.lists_20(), keylists.lists_23(),
                                              keylists.upper_legacy(), ROM_TABLE_NAMES),
        "PianoSaxWaves.cpp": emit.piano_sax_source(piano_sax["2.2"], piano_sax["2.3"]),
        "ExtraTables.cpp": emit.extra_tables_source(extra, [name for name, _, _ in extratables.EXTRA_TABLES]),
        "PwmLevels.cpp": emit.pwm_levels_source(pwm_levels()),
        "VOICING.txt": report.format_report(report.measure(data)),
        "SineTable.cpp": emit.sine_table_source(sine_table()),
        "SincTable.cpp": emit.sinc_table_source(sinc_table()),
        "README.md": readme.readme(ROM_TABLE_NAMES),
    }


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    for name, text in sources().items():
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def check(folder):
    with tempfile.TemporaryDirectory() as fresh:
        write_all(fresh)
        differing = [name for name in sorted(os.listdir(fresh))
                     if not os.path.exists(os.path.join(folder, name))
                     or not filecmp.cmp(os.path.join(fresh, name), os.path.join(folder, name), shallow=False)]
    if differing:
        print("generated tables differ from the committed ones: " + ", ".join(differing))
        return 1
    print("generated tables match the committed ones")
    return 0


def main():
    parser = argparse.ArgumentParser(description="Generate the stored wave tables.")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--out", help="folder to write the generated sources into")
    group.add_argument("--check", help="folder whose sources must equal freshly generated ones")
    args = parser.parse_args()
    if args.out:
        write_all(args.out)
        return 0
    return check(args.check)


if __name__ == "__main__":
    sys.exit(main())
