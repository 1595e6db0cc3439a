"""WTB Transients: sounds that start with a sampled transient (a file of the
WTB Library folder: the user's own in the transients folder, else the one of
the sample pack shipped with the program, made by tools/samplegen) and
continue on the wavetable. While a transient plays it takes the
place of the wave oscillator, so each preset lets the sub oscillator carry
the tonal body (Direct mode, its own wave position) and keeps the wave
oscillator's position near 0, which is the sample's start point. Without the
sample the same preset plays its wave oscillator instead and still works."""
import names
import recipes
from banks_common import Bank, Preset
from patch import DETUNE, SUB
from styles import Style

# Sample file name, category of the sounds made from it, root key, and
# (loop start, loop end) in samples for samples that sustain on a loop.
SAMPLES = [
    ("Glass Strike", "Bell", 72, None), ("Tine Knock", "Keys", 60, None), ("Hammer Felt", "Keys", 60, None),
    ("Wood Block", "Percussion", 72, None), ("Steel Pan", "Percussion", 67, None), ("Bow Scrape", "Strings", 55,
                                                                                   (9120, 15840)),
    ("Breath Puff", "Lead", 67, (6400, 11264)), ("Brass Blat", "Brass", 58, (7040, 12160)),
    ("Reed Buzz", "Brass", 62, (5120, 9856)), ("Nylon Pick", "Pluck", 57, None), ("Steel Pick", "Pluck", 64, None),
    ("Thumb Slap", "Bass", 40, None), ("Finger Pop", "Bass", 43, None), ("Kick Thump", "Percussion", 36, None),
    ("Snare Crack", "Percussion", 50, None), ("Hat Tick", "Percussion", 78, None),
    ("Rim Click", "Percussion", 64, None), ("Tom Skin", "Percussion", 45, None), ("Anvil Ping", "Bell", 76, None),
    ("Bowl Strike", "Bell", 69, (12800, 20480)), ("Chime Tap", "Bell", 84, None), ("Marimba Bar", "Pluck", 60, None),
    ("Harp Pluck", "Pluck", 59, None), ("Organ Click", "Organ", 60, (4096, 6144)),
    ("Key Click", "Organ", 64, (3584, 5632)), ("Vowel Ah", "Vox", 57, (8704, 14336)),
    ("Vowel Oo", "Vox", 55, (8192, 13824)), ("Humming Mm", "Vox", 60, (7168, 12800)),
    ("Whisper Sh", "Atmosphere", 60, (5632, 16384)), ("Air Hiss", "Atmosphere", 60, (4096, 18432)),
    ("Wind Gust", "Atmosphere", 60, (10240, 28672)), ("Tin Rain", "Atmosphere", 60, (6144, 22528)),
    ("Metal Scrape", "FX", 60, None), ("Radio Static", "FX", 60, (2048, 14336)), ("Spring Boing", "FX", 48, None),
    ("Bubble Pop", "FX", 72, None), ("Cello Swell", "Strings", 48, (11264, 19456)),
    ("Violin Bow", "Strings", 67, (9728, 17408)), ("Flute Chiff", "Lead", 72, (5632, 10752)),
    ("Whistle Breath", "Lead", 79, (4608, 9216)), ("Horn Swell", "Brass", 53, (9216, 16896)),
    ("Piano Hammer", "Keys", 60, None), ("Clavier Snap", "Keys", 62, None), ("Tower Bell", "Bell", 55, None),
    ("Synth Blip", "Synth", 60, None), ("Saw Burst", "Synth", 57, (3072, 7680)),
    ("Noise Rise", "Sweep", 60, (8192, 24576)), ("Filter Zap", "Sweep", 60, None),
    ("Choir Swell", "Pad", 57, (10752, 20992)), ("Glass Pad", "Pad", 64, (8704, 19968)),
    ("Blip Step", "Arp", 72, None), ("Tick Step", "Arp", 60, None), ("Bass Knock", "Bass", 36, None),
    ("Sub Thud", "Bass", 33, None),
]

STYLE = Style({"2.3": 2, "2.2": 1}, {"12-bit": 2, "8-bit": 1}, True, {}, extra_tables=0.15, vintage_off=0.5,
              fx=0.5)

PRESETS_PER_SAMPLE = 3


def transient_preset(params, r, sample, taken, made):
    file_name, category, root, loop = SAMPLES[sample]
    patch = recipes.fresh_patch(params, r, STYLE, category, made)
    body = patch["wavosc"]
    # The sample starts the sound; the sub oscillator carries the body.
    patch.set(wavosc=r.i(0, 3), submode=SUB["direct"], wavsub=body,
              oscmix=r.i(40, 65), detune=DETUNE[r.pick(["0", "0", "3ct", "1oct"])])
    patch["e1wav"] = r.i(0, 8) if loop else 0
    loop_start, loop_end = loop if loop else (0, 0)
    transient = ("WTB Library/" + file_name + ".wav", 0, root, loop_start, loop_end, loop is not None)
    label = names.make_name(r, category, taken, (file_name.split()[0],))
    return Preset(label, category, dict(patch.values), transient, patch.variant)


def bank(params, name, count, r):
    assert count == PRESETS_PER_SAMPLE * len(SAMPLES)
    taken = set()
    made = []
    order = sorted(range(len(SAMPLES)), key=lambda i: (recipes.CATEGORIES.index(SAMPLES[i][1]), i))
    presets = [transient_preset(params, r, i, taken, made) for i in order for _ in range(PRESETS_PER_SAMPLE)]
    return Bank(name, presets)
