#!/usr/bin/env python3
"""Balances the factory presets' levels from a measurement:

    quenmora qa > qa.txt
    python3 tools/presetgen/calibrate.py qa.txt
    python3 tools/presetgen/generate.py

Each preset's volume trim moves its loudness (the loudest 400 ms, as qa
reports it) to the target of its category, but never so far that its peak
would pass 0.8; the output stage starts to round off peaks at 0.75, so a
preset measured above that is first brought down and settles on the next
round. Repeat until the trims stop moving (two rounds are usually enough)."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import banks  # noqa: E402
import levels  # noqa: E402
import params  # noqa: E402

TARGET_DB = -18.0
# Short sounds are heard as louder than their 400 ms level says.
CATEGORY_OFFSET = {"Percussion": -3.0, "Pluck": -2.0, "Bell": -1.5, "Keys": -1.0, "Arp": -1.0}
PEAK_LIMIT = 0.8
LINEAR_PEAK = 0.75
STEP = 0.5


def main(path):
    built = banks.build(params.load(os.path.normpath(os.path.join(HERE, "..", ".."))))
    trims = levels.load()
    moved = 0
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            bank = built[int(fields[0])]
            preset = bank.presets[int(fields[1])]
            category = fields[2]
            assert preset.name == fields[3], "the measurement is not of the current banks"
            peak, loudness = float(fields[4]), float(fields[5])
            if loudness <= -199.0:
                continue
            # The measured preset carried the trim the generator gave it.
            old = levels.trim_of(trims, bank, preset)
            change = TARGET_DB + CATEGORY_OFFSET.get(category, 0.0) - loudness
            headroom = 20.0 * math.log10(PEAK_LIMIT / max(peak, 1e-6))
            if peak >= LINEAR_PEAK:
                headroom -= 3.0  # rounded-off peaks hide how loud it really is
            change = min(change, headroom)
            new = max(-40.0, min(18.0, round((old + change) / STEP) * STEP))
            if new != old:
                moved += 1
            trims[(bank.name, preset.name)] = (levels.fingerprint(preset), new)
    levels.save(trims)
    print("{} trims changed".format(moved))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    main(sys.argv[1])
