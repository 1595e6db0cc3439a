"""Voicing: two corrections of a factory preset's design, measured on its
chord, that a level alone cannot make.
Tail steps: the release, reverb and delay feedback are shortened so that
the chord falls below -80 dBFS within the 4 s tail the plug-in declares to
hosts. Each step makes every long part of the tail (the amplifier's release,
the reverb's decay, the echoes' decay) a fifth shorter, so a long pad stays
long, only less so, and each part keeps its share of the whole.
Body steps: a sound whose hit is so much louder than what follows that,
with its chord peaking at -1 dBFS, it would still sit far below the
library's loudness gets more body: each step raises the amplifier's sustain
by BODY_SUSTAIN (a decaying sound without sustain gets a longer decay
instead, so it still dies away).
voicing.tsv holds the steps of the presets that needed any; calibrate.py
writes them from the output of `quenmora qa`. Like the levels, they apply
only while the sound is the one that was measured (same fingerprint, taken
before these corrections)."""
import math
import os
import re

import levels

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "voicing.tsv")
RATE_TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine", "voice",
                           "RateTables.cpp")

STEP = 0.8               # each step keeps this much of a long part's duration
LONG_SHARE = 0.4         # parts shorter than this share of the longest are left alone
ENV_RATE = 88200.0       # the envelope time table's sample rate
RELEASE_DIVISOR = 2.6    # the amplifier envelope's time constant is its table time / this
RELEASE_RANGE = 8.5      # full level to about -60 dB on the amplifier's curve, in time constants' e-folds
REVERB_LOOP_S = 0.031    # mean comb length
DELAY_DROP_DB = 60.0
BODY_SUSTAIN = 4         # sustain raised per body step
BODY_DECAY = 2           # decay lengthened per body step of a sound without sustain


def decay_times(path=RATE_TABLES):
    """The release times of control values 0..63, read from the engine."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body = re.search(r"kDecayTimes\[64\] = \{([^}]*)\}", text).group(1)
    times = [float(x) for x in body.replace("\n", " ").split(",") if x.strip()]
    assert len(times) == 64
    return times


TIMES = decay_times()


def release_seconds(control):
    """Roughly how long the amplifier's release takes to fall silent."""
    g = min(int(math.floor(control)), 62)
    m = control - g
    samples = math.exp((1 - m) * math.log(TIMES[g]) + m * math.log(TIMES[g + 1]))
    return samples / ENV_RATE / RELEASE_DIVISOR * math.log(RELEASE_RANGE)


def reverb_feedback(size):
    return 0.7 + 0.0028 * size


def reverb_seconds(size):
    """Time for the combs to fall 60 dB."""
    return 60.0 / (-20.0 * math.log10(reverb_feedback(size))) * REVERB_LOOP_S


def delay_seconds(time_ms, feedback):
    if feedback <= 0:
        return 0.0
    return DELAY_DROP_DB / (-20.0 * math.log10(feedback / 100.0)) * time_ms / 1000.0


def value(preset, ident, defaults):
    return preset.values.get(ident, defaults[ident])


def parts(preset, defaults):
    """The tail's parts and their rough durations in seconds."""
    found = {"release": release_seconds(value(preset, "e2r", defaults))}
    if value(preset, "rvon", defaults):
        found["reverb"] = reverb_seconds(value(preset, "rvsize", defaults))
    if value(preset, "dlon", defaults):
        found["delay"] = delay_seconds(value(preset, "dltime", defaults), value(preset, "dlfeed", defaults))
    return found


def shorter_release(control, vintage):
    """The release control a step shorter: of the values on the grid the voice
    reads (whole values; even ones when vintage) below the current one, the
    one whose time is nearest to STEP times the current time."""
    grid = 2 if vintage else 1
    current = control - control % grid
    target = math.log(release_seconds(control) * STEP)
    below = [v for v in range(0, int(current), grid)] or [0]
    return min(below, key=lambda v: (abs(math.log(release_seconds(v)) - target), -v))


def shorten(preset, steps, defaults):
    for _ in range(steps):
        found = parts(preset, defaults)
        longest = max(found.values())
        if found["release"] >= LONG_SHARE * longest:
            vintage = value(preset, "vintage", defaults) == 1
            preset.values["e2r"] = shorter_release(value(preset, "e2r", defaults), vintage)
        if found.get("reverb", 0.0) >= LONG_SHARE * longest:
            # Comb decay time goes with 1 / -log(feedback).
            g = reverb_feedback(value(preset, "rvsize", defaults)) ** (1.0 / STEP)
            preset.values["rvsize"] = max(0, math.floor((g - 0.7) / 0.0028))
        if found.get("delay", 0.0) >= LONG_SHARE * longest:
            f = (value(preset, "dlfeed", defaults) / 100.0) ** (1.0 / STEP)
            preset.values["dlfeed"] = math.floor(f * 100.0)


def add_body(preset, steps, defaults):
    sustain = value(preset, "e2s", defaults)
    if sustain > 0:
        preset.values["e2s"] = min(63, sustain + BODY_SUSTAIN * steps)
    else:
        preset.values["e2d"] = min(63, value(preset, "e2d", defaults) + BODY_DECAY * steps)


def load(path=PATH):
    """{(bank, preset): (fingerprint as designed, tail steps, body steps)}"""
    steps = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                bank, name, sound, tail, body = line.rstrip("\n").split("\t")
                steps[(bank, name)] = (sound, int(tail), int(body))
    return steps


def save(steps, path=PATH):
    lines = ["# bank\tpreset\tsound fingerprint as designed\ttail steps\tbody steps (written by calibrate.py from "
             "quenmora qa)"]
    for (bank, name), (sound, tail, body) in sorted(steps.items()):
        if tail > 0 or body > 0:
            lines.append("{}\t{}\t{}\t{}\t{}".format(bank, name, sound, tail, body))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def steps_of(steps, bank, preset):
    """(tail steps, body steps) for the preset as designed."""
    designed = preset.designed or levels.fingerprint(preset)
    sound, tail, body = steps.get((bank.name, preset.name), ("", 0, 0))
    return (tail, body) if sound == designed else (0, 0)


def apply(banks, params, steps=None):
    steps = load() if steps is None else steps
    defaults = {p.id: p.default for p in params}
    for bank in banks:
        for preset in bank.presets:
            preset.designed = levels.fingerprint(preset)
            tail, body = steps_of(steps, bank, preset)
            shorten(preset, tail, defaults)
            if body:
                add_body(preset, body, defaults)
