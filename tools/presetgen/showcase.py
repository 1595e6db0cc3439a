"""Quenmora Waves: one preset for every wavetable but the user table, each
built with the recipe that shows its table best and playable through the
whole table with the mod wheel."""
import names
import recipes
from banks_common import Bank, Preset
from patch import Patch
from recipes import T
from styles import Style

# Table name -> the recipe that shows it.
SHOWCASE = [
    ("Resonant", "sweep_envelope"), ("Resonant 2", "bass_synth"), ("Mallet Syn", "keys_mallet"),
    ("Square Sweep", "synth_poly"), ("Bellish", "bell_struck"), ("Pulse Sweep", "lead_fifth"),
    ("Saw Sweep", "brass_section"), ("Mellow Saw", "strings_ensemble"), ("Feedback", "lead_mono"),
    ("Add Harm", "pad_warm"), ("Reso 3 HP", "atmo_texture"), ("Wind Syn", "lead_soft"), ("High Harm", "pad_glass"),
    ("Clipper", "fx_machine"), ("Organ Syn", "organ_drawbar"), ("Square Saw", "bass_finger"),
    ("Formant 1", "vox_vowel"), ("Polated", "pad_motion"), ("Transient", "pluck_string"),
    ("Electric P", "keys_electric"), ("Robotic", "vox_robot"), ("Strong Harm", "sweep_lfo"),
    ("Perc Organ", "organ_percussive"), ("Clip Sweep", "lead_sync"), ("Reso Harms", "arp_pluck"),
    ("2 Echoes", "atmo_drone"), ("Formant 2", "vox_choir"), ("Formant Vocal", "vox_choir"), ("Sync", "lead_sync"),
    ("PWM", "synth_pwm"), ("Upper Waves", "sweep_envelope"), ("Piano Sax", "keys_piano"),
    ("Harm Build", "sweep_envelope"), ("Odd Build", "lead_soft"), ("Saw>Square", "bass_synth"),
    ("Tri>Saw", "synth_poly"), ("Pulse Morph", "synth_pwm"), ("Sine Sync", "lead_sync"), ("Tri Sync", "arp_pluck"),
    ("FM 1:1", "keys_electric"), ("FM 1:2", "bell_interval"), ("FM 2:1", "pluck_synth"), ("FM 3:2", "bell_struck"),
    ("Wavefold", "bass_synth"), ("Chebyshev", "sweep_lfo"), ("PD Reso", "pluck_string"), ("Reso Saw", "sweep_filter"),
    ("Reso Square", "arp_bass"), ("Band Sweep", "sweep_lfo"), ("Vowel AEI", "vox_vowel"), ("Vowel OUA", "vox_choir"),
    ("Choir", "vox_choir"), ("Brass Body", "brass_section"), ("String Body", "strings_ensemble"),
    ("Organ Reg", "organ_drawbar"), ("Bell Spec", "bell_soft"), ("Metal", "perc_metal"),
    ("Comb Sweep", "atmo_texture"), ("Dark>Bright", "pad_layer"), ("Digi Grit", "fx_zap"),
    ("Pulse Train", "perc_drum"), ("Ring Mod", "fx_siren"), ("Sub Octave", "bass_sub"),
    ("Digi Spectra", "atmo_cold"),
]

STYLE = Style({"2.3": 1}, {"clean": 2, "12-bit": 1}, True, {}, vintage_off=0.8, fx=0.8)


def category_of(recipe_name):
    for category, variants in recipes.RECIPES.items():
        if any(f.__name__ == recipe_name for f, _ in variants):
            return category
    raise KeyError(recipe_name)


def bank(params, name, r):
    presets = []
    taken = set()
    for table_name, recipe_name in SHOWCASE:
        category = category_of(recipe_name)
        patch = Patch(params, category)
        STYLE.begin(r, patch)
        getattr(recipes, recipe_name)(patch, r, STYLE)
        patch["wt"] = T[table_name]
        if table_name in ("Upper Waves", "Piano Sax"):
            patch["legacy"] = 0
        # The wheel reaches the top of the table from wherever the sound sits.
        reach = 59 - patch["wavosc"] - patch["e1wav"]
        if reach >= 8 and patch["whlwav"] == 0:
            patch["whlwav"] = min(100, int(reach / 0.63))
        word = table_name.replace(">", " ").split()[0]
        label = names.make_name(r, category, taken, (word,))
        presets.append(Preset(label, category, dict(patch.values), variant=recipe_name))
    return Bank(name, presets)
