"""The WTB Library samples: each name's recipe and, for one-shots, its
length. Root keys and loop points come from the bank's design
(tools/presetgen/transients.py), so the files match what the presets expect."""
import os
import sys

import noises
import strings
import struck
import sustained
import synthetic

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "presetgen"))
import transients  # noqa: E402

FOLDER = "WTB Library"

# name: (recipe, seconds of a one-shot; loops run to their loop end)
RECIPES = {
    "Glass Strike": (struck.glass_strike, 1.6), "Tine Knock": (struck.tine_knock, 1.4),
    "Hammer Felt": (strings.hammer_felt, 1.6), "Wood Block": (struck.wood_block, 0.35),
    "Steel Pan": (struck.steel_pan, 1.4), "Bow Scrape": (sustained.bow_scrape, 0),
    "Breath Puff": (sustained.breath_puff, 0), "Brass Blat": (sustained.brass_blat, 0),
    "Reed Buzz": (sustained.reed_buzz, 0), "Nylon Pick": (strings.nylon_pick, 1.5),
    "Steel Pick": (strings.steel_pick, 1.8), "Thumb Slap": (strings.thumb_slap, 1.0),
    "Finger Pop": (strings.finger_pop, 0.9), "Kick Thump": (struck.kick_thump, 0.6),
    "Snare Crack": (struck.snare_crack, 0.45), "Hat Tick": (struck.hat_tick, 0.2),
    "Rim Click": (struck.rim_click, 0.2), "Tom Skin": (struck.tom_skin, 0.8),
    "Anvil Ping": (struck.anvil_ping, 1.5), "Bowl Strike": (sustained.bowl_strike, 0),
    "Chime Tap": (struck.chime_tap, 1.6), "Marimba Bar": (struck.marimba_bar, 1.0),
    "Harp Pluck": (strings.harp_pluck, 1.8), "Organ Click": (sustained.organ_click, 0),
    "Key Click": (sustained.key_click, 0), "Vowel Ah": (sustained.vowel_ah, 0),
    "Vowel Oo": (sustained.vowel_oo, 0), "Humming Mm": (sustained.humming_mm, 0),
    "Whisper Sh": (noises.whisper_sh, 0), "Air Hiss": (noises.air_hiss, 0),
    "Wind Gust": (noises.wind_gust, 0), "Tin Rain": (noises.tin_rain, 0),
    "Metal Scrape": (noises.metal_scrape, 1.0), "Radio Static": (noises.radio_static, 0),
    "Spring Boing": (synthetic.spring_boing, 1.0), "Bubble Pop": (synthetic.bubble_pop, 0.25),
    "Cello Swell": (sustained.cello_swell, 0), "Violin Bow": (sustained.violin_bow, 0),
    "Flute Chiff": (sustained.flute_chiff, 0), "Whistle Breath": (sustained.whistle_breath, 0),
    "Horn Swell": (sustained.horn_swell, 0), "Piano Hammer": (strings.piano_hammer, 1.8),
    "Clavier Snap": (strings.clavier_snap, 0.8), "Tower Bell": (struck.tower_bell, 2.4),
    "Synth Blip": (synthetic.synth_blip, 0.2), "Saw Burst": (sustained.saw_burst, 0),
    "Noise Rise": (noises.noise_rise, 0), "Filter Zap": (synthetic.filter_zap, 0.45),
    "Choir Swell": (sustained.choir_swell, 0), "Glass Pad": (sustained.glass_pad, 0),
    "Blip Step": (synthetic.blip_step, 0.12), "Tick Step": (synthetic.tick_step, 0.12),
    "Bass Knock": (struck.bass_knock, 0.5), "Sub Thud": (struck.sub_thud, 0.9),
}

# Loops made of noise alone keep the plain rate; pitched loops get a rate
# at which the root key fits the loop a whole number of times.
UNPITCHED = {"Whisper Sh", "Air Hiss", "Wind Gust", "Tin Rain", "Radio Static", "Noise Rise"}

# Level of a loop's sustain (RMS, full scale 1.0): looped sounds sit at a
# steady level like the wave oscillator they stand in for.
LOOP_RMS = 0.3


def samples():
    """(name, root key, loop or None) in the bank's order."""
    return [(name, root, loop) for name, _, root, loop in transients.SAMPLES]
