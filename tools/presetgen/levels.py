"""Levels: the volume of every factory preset, set by measurement the way a
sound designer balances a library by meter. The measure is the chord C3 G3
C4 E4 at velocity 100, held, in the preset's own voice mode: its loudness
(K-weighted and gated as ITU-R BS.1770 meters it) is brought to one target
for the whole library unless its peak would then pass -1 dBFS, so sounds
with sharp attacks sit somewhat lower. levels.tsv holds one trim in dB per
preset: bank name, preset name, a fingerprint of the sound and the trim;
calibrate.py writes it from the output of `quenmora qa`. A trim only applies
while the sound is the one that was measured (same fingerprint); a preset
without a valid trim keeps volume 0 dB."""
import os
import zlib

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels.tsv")


def fingerprint(preset):
    """The sound without its volume, as 8 hex digits."""
    items = sorted((k, v) for k, v in preset.values.items() if k != "volume")
    text = ";".join("{}={:g}".format(k, v) for k, v in items) + "|" + repr(preset.transient)
    return "{:08x}".format(zlib.crc32(text.encode("utf-8")))


def load(path=PATH):
    trims = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                bank, name, sound, trim = line.rstrip("\n").split("\t")
                trims[(bank, name)] = (sound, float(trim))
    return trims


def save(trims, path=PATH):
    lines = ["# bank\tpreset\tsound fingerprint\tvolume trim in dB (written by calibrate.py from quenmora qa)"]
    for (bank, name), (sound, trim) in sorted(trims.items()):
        if trim != 0:
            lines.append("{}\t{}\t{}\t{:g}".format(bank, name, sound, trim))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def trim_of(trims, bank, preset):
    sound, trim = trims.get((bank.name, preset.name), ("", 0.0))
    return trim if sound == fingerprint(preset) else 0.0


def apply(banks, trims=None):
    trims = load() if trims is None else trims
    for bank in banks:
        for preset in bank.presets:
            trim = trim_of(trims, bank, preset)
            if trim:
                preset.values["volume"] = trim
