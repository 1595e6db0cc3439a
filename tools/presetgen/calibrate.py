#!/usr/bin/env python3
"""Balances the factory presets' levels and voicing from a measurement:

    quenmora qa > qa.txt
    python3 tools/presetgen/calibrate.py qa.txt
    python3 tools/presetgen/generate.py

Levels: each preset's volume trim moves the loudness of its held chord
(K-weighted, LUFS, as qa reports it) to one target for the whole library,
but never so far that the chord would peak above PEAK_TARGET; the output
stage rounds off peaks above 0.75, so a chord measured there is brought down
further and settles on the next round.
Voicing (voicing.py): a preset whose chord is still at TAIL_TARGET_DBFS or
above 4 s after its release gets more tail steps, as many as a fade of that
length needs; one whose level is held down by its peak so far that it would
sit more than BODY_GAP_LU below the target gets body steps.
Repeat until nothing moves (two or three rounds); a round after a change of
the recipes starts from the trims and steps that still fit."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import banks  # noqa: E402
import levels  # noqa: E402
import params  # noqa: E402
import voicing  # noqa: E402

TARGET_LUFS = -20.0
PEAK_TARGET = 0.85          # -1.4 dBFS: the rule is -1 dBFS, the margin covers rounding of the trim
NOTE_PEAK_TARGET = 0.95     # single notes: the rule is 0.99
LINEAR_PEAK = 0.75          # the output stage's knee
CLIPPED_EXTRA_DB = 2.0
TRIM_STEP = 0.1
TAIL_LIMIT_S = 4.0
TAIL_TARGET_DBFS = -82.0    # 2 dB of margin under the -80 dBFS rule
TAIL_GOAL_S = 3.6
TAIL_FALL_DB_PER_S = 15.0   # how fast long tails fall near their end, roughly
BODY_GAP_LU = 4.5
BODY_LU_PER_STEP = 2.0      # what a body step adds to a peak-limited sound, roughly


def headroom_db(peak, limit):
    """How far a level may rise before peak reaches limit; rounded-off peaks
    hide how loud the sound really is, so one measured over the limit and
    rounded off is taken further down."""
    room = 20.0 * math.log10(limit / max(peak, 1e-6))
    return room - CLIPPED_EXTRA_DB if peak > limit and peak >= LINEAR_PEAK else room


def level_trim(old, chord_peak, note_peak, lufs):
    """The new trim and the loudness expected with it, before the allowance
    for rounded-off peaks."""
    headroom = min(headroom_db(chord_peak, PEAK_TARGET), headroom_db(note_peak, NOTE_PEAK_TARGET))
    change = TARGET_LUFS - lufs
    if change > headroom:
        new = math.floor((old + headroom) / TRIM_STEP) * TRIM_STEP
    else:
        new = round((old + change) / TRIM_STEP) * TRIM_STEP
    new = round(max(-40.0, min(18.0, new)), 1)
    return new, lufs + min(change, 20.0 * math.log10(PEAK_TARGET / max(chord_peak, 1e-6)))


def more_body_steps(expected_lufs):
    gap = TARGET_LUFS - BODY_GAP_LU - expected_lufs
    return math.ceil(gap / BODY_LU_PER_STEP) if gap > 0 else 0


def more_tail_steps(tail_dbfs):
    """Steps that end a tail measured at tail_dbfs 4 s after the release by
    TAIL_GOAL_S, if it falls at TAIL_FALL_DB_PER_S."""
    if tail_dbfs <= TAIL_TARGET_DBFS:
        return 0
    length = TAIL_LIMIT_S + (tail_dbfs - TAIL_TARGET_DBFS) / TAIL_FALL_DB_PER_S
    return max(1, math.ceil(math.log(TAIL_GOAL_S / length) / math.log(voicing.STEP)))


def read_measurement(path, built):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            bank = built[int(fields[0])]
            preset = bank.presets[int(fields[1])]
            assert preset.name == fields[3], "the measurement is not of the current banks"
            rows.append((bank, preset, float(fields[9]), float(fields[4]), float(fields[10]), float(fields[12])))
    return rows


def main(path):
    table = params.load(ROOT)
    built = banks.build(table)
    sustain_default = next(p.default for p in table if p.id == "e2s")
    trims, steps = levels.load(), voicing.load()
    new_trims = {(b.name, p.name): levels.trim_of(trims, b, p) for b in built for p in b.presets}
    moved, shortened, bodied = 0, 0, 0
    for bank, preset, peak, note_peak, lufs, tail_dbfs in read_measurement(path, built):
        old = levels.trim_of(trims, bank, preset)
        trim, expected = (old, lufs) if lufs <= -199.0 else level_trim(old, peak, note_peak, lufs)
        moved += trim != old
        new_trims[(bank.name, preset.name)] = trim
        more_tail = more_tail_steps(tail_dbfs)
        # More sustain makes a held sound louder; a decaying one would only
        # spread its energy over more of the gated blocks and read quieter.
        more_body = more_body_steps(expected) if preset.values.get("e2s", sustain_default) > 0 else 0
        if more_tail or more_body:
            tail, body = voicing.steps_of(steps, bank, preset)
            steps[(bank.name, preset.name)] = (preset.designed, tail + more_tail, body + more_body)
            shortened += more_tail > 0
            bodied += more_body > 0
    voicing.save(steps)
    # Fingerprints of the sounds as they will be generated, tails and bodies corrected.
    trims = {}
    for bank in banks.build(table, trims={}):
        for preset in bank.presets:
            trim = new_trims.get((bank.name, preset.name))
            if trim:
                trims[(bank.name, preset.name)] = (levels.fingerprint(preset), trim)
    levels.save(trims)
    print("{} trims changed, {} tails shortened further, {} sounds given more body".format(moved, shortened, bodied))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    main(sys.argv[1])
