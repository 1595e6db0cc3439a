"""Second drafts: presets that a listening review found wanting, corrected
one by one after the banks are drawn. A redrawn preset takes its new
settings from a random source seeded by its bank and name, so every other
preset keeps its draw; a redraw that lands too close to a sound of its bank
(recipes.too_close) or on its twin's wavetable is made again (in a bank too
crowded for that, the draw off the twin's table that is close to the fewest
sounds is kept). Presets are named as first drawn (before the library-wide
renames)."""
import zlib

import recipes
from banks_common import Preset
from patch import SUB, Patch, Rand
from styles import check_vintage

# bank, preset, the recipe it is drawn with again (its category's), its
# category afterwards, the earlier preset it sounded like, and why.
REDRAWS = [
    ("Library C", "Stabbing Salute", "brass_stab", "Brass", "Ivory Band",
     "the same section swell as Ivory Band; now a chord stab, as its name says"),
    ("Library C", "Paper Trumpets", "brass_soft", "Brass", "Burnished Band",
     "the same Quad-mode stab as Burnished Band; now soft horns"),
    ("Library A", "Digital Power", "synth_digital", "Synth", "Swelling Section",
     "a poly synth that sounded like the brass of Swelling Section; now a hard digital synth"),
    ("Classic 1984", "Ashen Glide", "sweep_filter", "Sweep", "Golden Passage",
     "the same table and motion as Golden Passage; now a resonant filter sweep"),
    ("Library E", "Smoky Syllables", "vox_vowel", "Vox", "Brushed Mouth",
     "the same talking-machine table and LFO as Brushed Mouth; now a vowel voice"),
    ("Library A", "Misty Strings", "strings_ensemble", "Strings", None,
     "filed as Pluck and gone in half a second; now the string ensemble its name promises"),
]

# bank, name prefix, category the presets are filed under instead, and why.
REFILES = [
    ("Classic 1984", "Bell-Tone ", "Keys", "Bell", "bell-toned keys belong with the bells"),
    ("Library A", "Bell-Tone ", "Keys", "Bell", "bell-toned keys belong with the bells"),
]

# bank, preset, values set, and why.
EDITS = [
    ("Quenmora Extra", "Molten Voluntary", {"e2a": 0, "lfovca": 4},
     "an organ speaks at once: no amplifier attack, and a lighter level LFO so the note is not heard swelling in"),
    ("WTB Transients", "Shifting Spiral",
     {"submode": SUB["env3"], "wavsub": 4, "e3amt": 58, "e3a": 38, "e3d": 40, "e3osc": 0, "e3sub": 0,
      "lforate": 20, "lfovcf": 45, "emph": 44, "cutoff": 34, "oscmix": 75},
     "barely moved (its spectral centroid swung 0.3 octave): Env3 now carries the body's wave position across "
     "the table and back and a slow LFO turns a resonant filter against it (1.3 octaves), the body louder "
     "against the noise"),
    # The same fault in the bank's other sweeps: their LFO moved the wave oscillator's position, which the
    # looped sample replaces, while the body on the sub stood still (Direct mode).
    ("WTB Transients", "Breathing Flow", {"submode": SUB["offset"], "lfovcf": 40, "emph": 36, "oscmix": 72},
     "barely moved (centroid swing 0.5 octave): the body follows the LFO's wave sweep (sub in Offset mode, "
     "same centre) and the LFO turns a resonant filter with it (1.5 octaves)"),
    ("WTB Transients", "Breathing Tide",
     {"submode": SUB["offset"], "wavsub": 24, "lfovcf": 40, "emph": 36, "oscmix": 72},
     "barely moved (centroid swing 0.4 octave): the body follows the LFO's wave sweep (sub in Offset mode, "
     "same centre) and the LFO turns a resonant filter with it (0.9 octave)"),
    ("WTB Transients", "Closing Spiral", {"submode": SUB["offset"], "wavsub": 31, "oscmix": 72},
     "barely moved (centroid swing 0.3 octave): the body follows the LFO's wave sweep (sub in Offset mode, "
     "same centre), louder against the sample (1.2 octaves)"),
]


def find(bank, name):
    found = [p for p in bank.presets if p.name == name]
    assert len(found) == 1, (bank.name, name)
    return found[0]


def as_patch(params, preset):
    patch = Patch(params, preset.category)
    patch.values = dict(preset.values)
    return patch


def redraw(params, bank, style, preset, recipe, category, twin, tries=40):
    """The first of `tries` draws that is not too close to any other sound of
    the bank and not on the twin's table; in a bank too crowded for that,
    the draw off the twin's table that comes close to the fewest."""
    others = [as_patch(params, p) for p in bank.presets if p is not preset]
    r = Rand(zlib.crc32((bank.name + "/" + preset.name + "/redraw").encode("utf-8")))
    best, best_score = None, None
    for _ in range(tries):
        patch = Patch(params, category)
        patch.variant = recipe
        style.begin(r, patch)
        getattr(recipes, recipe)(patch, r, style)
        same_table = twin is not None and patch["wt"] == twin.values.get("wt", 0)
        score = (same_table, sum(recipes.too_close(patch, [other]) for other in others))
        if best_score is None or score < best_score:
            best, best_score = patch, score
        if score == (False, 0):
            break
    if not style.modern:
        problems = check_vintage(best)
        assert not problems, "{}: {}".format(preset.name, problems)
    return Preset(preset.name, category, dict(best.values), preset.transient, recipe)


def apply(params, banks, styles):
    """styles: {bank name: Style} of the recipe banks."""
    by_name = {b.name: b for b in banks}
    for bank_name, name, recipe, category, twin, why in REDRAWS:
        bank = by_name[bank_name]
        preset = find(bank, name)
        twin_preset = find(bank, twin) if twin else None
        new = redraw(params, bank, styles[bank_name], preset, recipe, category, twin_preset)
        new.revision = "drawn again with `{}` ({}): {}".format(recipe, category, why)
        bank.presets[bank.presets.index(preset)] = new
    for bank_name, prefix, old, new, why in REFILES:
        for preset in by_name[bank_name].presets:
            if preset.name.startswith(prefix) and preset.category == old:
                preset.category = new
                preset.revision = "filed as {} instead of {}: {}".format(new, old, why)
    for bank_name, name, values, why in EDITS:
        preset = find(by_name[bank_name], name)
        preset.values.update(values)
        preset.revision = "{}: {}".format(", ".join("{}={}".format(k, v) for k, v in values.items()), why)
