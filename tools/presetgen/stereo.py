"""Stereo in the classic banks. Those banks are mono and dry: the voices of
the emulated instrument sat in the middle, and no effect follows them. The
instrument's own voice spread is no effect: each note (or each voice of a
Dual or Quad stack) takes its own place across the field, the sound of a
voice stays as dry and as mono as it was. A bank built around ensemble
sounds gives its pads, strings and choirs that spread; the other classic
banks stay in the middle, as the era's record of the instrument.
SPREAD holds the banks that use it and the spread they use; the decision
for every classic bank is in BANK_DECISIONS."""

ENSEMBLE_SPREAD = 50   # half the field either way: chords open up, single notes stay near the middle
ENSEMBLE_CATEGORIES = ("Pad", "Strings")
ENSEMBLE_VARIANTS = ("vox_choir",)

SPREAD = {"Classic 1985": ENSEMBLE_SPREAD, "Library B": ENSEMBLE_SPREAD, "Library E": ENSEMBLE_SPREAD}

BANK_DECISIONS = {
    "Factory 1984": "mono: the instrument as it left the factory, centred like the original voices",
    "Classic 1985": "spread on pads, strings and choirs: a bank weighted to them (more than a quarter of its mix)",
    "Classic 1984": "mono: basses, leads, sweeps and effects, the rough direct sound stays centred",
    "Library A": "mono: keys, basses, leads and plucks; its few pads stay with the rest",
    "Library B": "spread on pads, strings and choirs: the bank is mostly pads, strings, atmospheres and voices",
    "Library C": "mono: brass, organs, bells, keys and percussion; its few strings stay with the rest",
    "Library D": "mono: sweeps, effects and synths, no pads, strings or choirs",
    "Library E": "spread on pads, strings and choirs: the bank is mostly voices, atmospheres and pads",
    "Library F": "mono: basses, leads and percussion, no pads, strings or choirs",
}


def ensemble(preset):
    return preset.category in ENSEMBLE_CATEGORIES or preset.variant in ENSEMBLE_VARIANTS


def apply(banks):
    for bank in banks:
        spread = SPREAD.get(bank.name, 0)
        if spread:
            for preset in bank.presets:
                if ensemble(preset):
                    preset.values["spread"] = spread
