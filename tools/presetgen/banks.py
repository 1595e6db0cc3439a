"""The twelve factory banks: name, size, character and category mix."""
import zlib

import levels
import names
import recipes
import revisions
import showcase
import stereo
import transients
import voicing
from banks_common import Bank, Preset
from patch import Rand
from styles import Style, check_vintage


ALL = {c: 1 for c in recipes.CATEGORIES}


def without(weights, *categories):
    return {c: v for c, v in weights.items() if c not in categories}


VINTAGE_MIX = without({"Bass": 10, "Lead": 9, "Pad": 11, "Strings": 8, "Brass": 8, "Keys": 8, "Organ": 5, "Bell": 6,
                       "Pluck": 6, "Synth": 9, "Sweep": 7, "Vox": 5, "Atmosphere": 5, "Percussion": 5, "FX": 4}, "Arp")

# name, preset count, style. The vintage banks stay within what the emulated
# instrument offered: models 2.0/2.2, 8- or 12-bit, vintage control steps, no
# analog oscillator, unison, arpeggiator, effects or extra tables.
BANK_PLAN = [
    ("Factory 1984", 128, Style({"2.0": 1}, {"8-bit": 3, "12-bit": 1}, False, VINTAGE_MIX)),
    ("Classic 1985", 127, Style({"2.2": 1}, {"12-bit": 3, "8-bit": 1}, False,
                                dict(VINTAGE_MIX, Pad=14, Strings=10, Vox=8, Keys=10), legacy=0.7, upper=0.35)),
    ("Classic 1984", 128, Style({"2.0": 1}, {"8-bit": 1}, False,
                                dict(VINTAGE_MIX, Bass=13, Lead=12, Sweep=10, FX=7))),
    ("Library A", 128, Style({"2.0": 2, "2.2": 1}, {"8-bit": 1, "12-bit": 1}, False,
                             {"Keys": 10, "Bass": 10, "Lead": 9, "Pluck": 8, "Synth": 9, "Brass": 4, "Organ": 4,
                              "Bell": 4, "Pad": 4})),
    ("Library B", 128, Style({"2.0": 1, "2.2": 2}, {"12-bit": 2, "8-bit": 1}, False,
                             {"Pad": 12, "Strings": 10, "Atmosphere": 8, "Vox": 7, "Sweep": 8, "Bell": 3, "Synth": 3},
                             legacy=0.5, upper=0.3)),
    ("Library C", 115, Style({"2.0": 1, "2.2": 1}, {"8-bit": 1, "12-bit": 1}, False,
                             {"Brass": 9, "Organ": 8, "Bell": 8, "Keys": 8, "Percussion": 8, "Strings": 3,
                              "Pluck": 4})),
    ("Library D", 63, Style({"2.0": 1, "2.2": 1}, {"8-bit": 2, "12-bit": 1}, False,
                            {"Sweep": 10, "FX": 9, "Synth": 6, "Atmosphere": 4}, upper=0.4)),
    ("Library E", 52, Style({"2.2": 2, "2.0": 1}, {"12-bit": 1}, False,
                            {"Vox": 9, "Atmosphere": 8, "Pad": 6, "Strings": 2}, legacy=0.4, upper=0.3)),
    ("Library F", 39, Style({"2.0": 1}, {"8-bit": 1}, False,
                            {"Bass": 10, "Lead": 8, "Percussion": 7, "Pluck": 3})),
    ("Quenmora Extra", 340, Style({"2.3": 6, "2.2": 1}, {"clean": 3, "12-bit": 2, "8-bit": 1}, True,
                                  dict(ALL, Bass=28, Lead=26, Pad=30, Strings=18, Brass=16, Keys=22, Organ=12,
                                       Bell=16, Pluck=20, Synth=26, Sweep=20, Vox=14, Atmosphere=22, Arp=30,
                                       Percussion=16, FX=14), upper=0.3, extra_tables=0.55, vintage_off=0.7,
                                  fx=0.9)),
    ("WTB Transients", 162, None),
    ("Quenmora Waves", 64, None),
]


def seed_of(text):
    return zlib.crc32(text.encode("utf-8"))


def category_counts(weights, total):
    """Whole counts in proportion to the weights, summing to total (largest
    remainders first, ties by category order)."""
    whole = sum(weights.values())
    exact = {c: total * v / whole for c, v in weights.items()}
    counts = {c: int(x) for c, x in exact.items()}
    rest = total - sum(counts.values())
    order = sorted(weights, key=lambda c: (-(exact[c] - counts[c]), recipes.CATEGORIES.index(c)))
    for c in order[:rest]:
        counts[c] += 1
    return counts


def make_preset(params, r, style, category, taken, made):
    patch = recipes.fresh_patch(params, r, style, category, made)
    if not style.modern:
        problems = check_vintage(patch)
        assert not problems, "{}: {}".format(patch.variant, problems)
    name = names.make_name(r, category, taken, style.colours)
    return Preset(name, category, dict(patch.values), variant=patch.variant)


def recipe_bank(params, name, count, style):
    r = Rand(seed_of(name))
    taken = set()
    made = []
    counts = category_counts(style.categories, count)
    presets = []
    for category in recipes.CATEGORIES:
        for _ in range(counts.get(category, 0)):
            presets.append(make_preset(params, r, style, category, taken, made))
    return Bank(name, presets)


def build(params, trims=None):
    """The banks; trims replaces the volume trims of levels.tsv when given."""
    banks = []
    for name, count, style in BANK_PLAN:
        if name == "WTB Transients":
            banks.append(transients.bank(params, name, count, Rand(seed_of(name))))
        elif name == "Quenmora Waves":
            banks.append(showcase.bank(params, name, Rand(seed_of(name))))
        else:
            banks.append(recipe_bank(params, name, count, style))
        assert len(banks[-1].presets) == count, (name, len(banks[-1].presets))
    revisions.apply(params, banks, {name: style for name, _, style in BANK_PLAN if style})
    names.unique_across(banks, seed_of, Rand)
    names.spread_words(banks, seed_of, Rand)
    voicing.apply(banks, params)
    stereo.apply(banks)
    levels.apply(banks, trims)
    return banks
