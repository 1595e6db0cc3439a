"""Key lists: which key wave sits at which wave position, for the 30
wavetables of model "2.0", the 32 of models "2.2"/"2.3" and the Legacy
variant of "Upper Waves". A list is a run of (position, key) pairs."""

ROM_TABLE_NAMES = ("Resonant", "Resonant 2", "Mallet Syn", "Square Sweep", "Bellish", "Pulse Sweep",
                   "Saw Sweep", "Mellow Saw", "Feedback", "Add Harm", "Reso 3 HP", "Wind Syn",
                   "High Harm", "Clipper", "Organ Syn", "Square Saw", "Formant 1", "Polated",
                   "Transient", "Electric P", "Robotic", "Strong Harm", "Perc Organ", "Clip Sweep",
                   "Reso Harms", "2 Echoes", "Formant 2", "Formant Vocal", "Sync", "PWM",
                   "Upper Waves", "Piano Sax")


def spread(keys, last_position=59):
    """Keys evenly over 0..last_position, the last key repeated at 60."""
    count = len(keys)
    pairs = [(round(i * last_position / (count - 1)), k) for i, k in enumerate(keys)]
    if last_position < 60:
        pairs.append((60, keys[-1]))
    return pairs


def every(step, keys):
    """Keys at step, 2 step, ...; the last one at 60 (59 in refined mode)."""
    return [(i * step, k) for i, k in enumerate(keys[:-1])] + [(60, keys[-1])]


def family(first, count):
    return list(range(first, first + count))


def interleave(a, b):
    return [k for pair in zip(a, b) for k in pair]


# The Resonant and Clipper lists of model "2.0".
RESONANT_20 = [(0, 101), (8, 69), (16, 70), (23, 71), (30, 72), (37, 73), (44, 74), (51, 75), (59, 76), (60, 76)]
CLIPPER_20 = ([(0, 106), (4, 107), (8, 108), (12, 109), (8, 110)]
              + [(16 + 4 * i, 111 + i) for i in range(10)]
              + [(56, 101), (59, 104), (60, 104)])

# Transient: the settled tone first, the attack crowded towards the top.
TRANSIENT_POSITIONS = (0, 13, 22, 29, 35, 40, 44, 47, 50, 52, 54, 55, 56, 57, 58, 59)

# Robotic (model "2.0"): one key per position, a spoken phrase of robot and
# vowel waves that steps rather than glides.
ROBOT_PHRASE = [177, 177, 183, 240, 240, 178, 178, 178, 184, 233, 233, 179, 179, 181, 181, 181,
                236, 236, 180, 180, 184, 184, 182, 182, 182, 238, 238, 177, 177, 179, 179, 235,
                235, 235, 183, 183, 178, 178, 240, 240, 184, 180, 180, 180, 234, 234, 181, 181,
                177, 177, 237, 237, 182, 182, 183, 183, 179, 179, 178, 184, 184]


def lists_20():
    return [
        RESONANT_20,
        spread(family(0, 8)),
        spread(family(8, 8)),
        spread(family(16, 8) + [100]),
        spread(family(24, 8)),
        spread([100] + family(32, 8)),
        spread(family(40, 8) + [104]),
        spread(family(48, 8)),
        spread([101] + family(56, 8)),
        spread(family(77, 8)),
        spread(family(85, 8)),
        spread(family(93, 7)),
        spread(family(121, 8)),
        CLIPPER_20,
        spread(family(129, 8)),
        spread([100] + family(137, 8) + [104]),
        spread(family(145, 8)),
        [(0, 64), (20, 65), (40, 66), (60, 67)],
        [(p, k) for p, k in zip(TRANSIENT_POSITIONS, family(161, 16))] + [(60, 176)],
        spread(family(153, 8)),
        [(p, k) for p, k in enumerate(ROBOT_PHRASE)],
        spread(family(185, 8)),
        spread(family(193, 8)),
        spread(family(201, 8)),
        spread([104] + family(209, 8)),
        spread(family(217, 8)),
        spread(family(225, 8)),
        spread(family(233, 8)),
        [(0, 104), (20, 46), (40, 44), (60, 104)],     # "Sync": generated, never read
        [(0, 100), (20, 34), (40, 37), (60, 100)],     # "PWM": generated, never read
    ]


def lists_23():
    robot = interleave(family(177, 8), [240, 233, 235, 236, 234, 238, 237, 315])
    vocal = interleave(family(233, 8), [311, 308, 309, 310, 314, 313, 312, 315])
    return [
        [(0, 101), (8, 69), (16, 70), (24, 71), (32, 72), (40, 73), (48, 74), (60, 75)],
        every(8, family(0, 8)),
        every(8, family(332, 8)),
        every(8, family(16, 8)),
        every(8, family(340, 8)),
        every(8, family(32, 8)),
        every(8, family(40, 8)),
        every(8, family(48, 8)),
        every(8, family(56, 8)),
        every(8, family(77, 8)),
        every(8, family(364, 8)),
        every(8, family(316, 8)),
        every(8, family(356, 8)),
        [(0, 241), (8, 242), (16, 243), (24, 244), (32, 245), (40, 241), (48, 242), (60, 243)],
        every(8, family(129, 8)),
        every(8, [100] + family(137, 6) + [104]),
        every(8, family(145, 8)),
        [(0, 64), (16, 65), (32, 66), (48, 67), (60, 68)],
        [(0, 161), (16, 163), (24, 165), (32, 167), (40, 169), (48, 172), (56, 175), (60, 176)],
        every(8, family(324, 8)),
        every(4, robot),
        every(8, family(348, 8)),
        every(8, family(193, 8)),
        every(8, family(201, 8)),
        every(8, family(209, 8)),
        every(8, family(217, 8)),
        every(8, family(225, 8)),
        every(4, vocal),
        [(0, 104), (60, 104)],                          # "Sync": generated, never read
        [(0, 100), (60, 100)],                          # "PWM": generated, never read
        [(p, 247 + p) for p in range(61)],             # "Upper Waves": a key per position
        [(0, 101), (60, 101)],                          # "Piano Sax": stored whole, never read
    ]


def upper_legacy():
    """The Legacy ROM "Upper Waves": every fourth upper key, interpolated."""
    return [(p, 247 + p) for p in range(0, 61, 4)]


# How each ROM wavetable is laid out, for the data README (which lists the
# keys each list uses from the lists themselves).
TABLE_NOTES = [
    "a sine opening into a sawtooth through a resonant low-pass; 2.2/2.3 stop one key short",
    "a square through a sharply resonant 4-pole low-pass, cutoff rising",
    "mallet bars from soft to hard strike: 2.0 marimba-like, 2.2/2.3 a vibraphone whose strike brings up partials 4, 10 and higher",
    "a square under a 4-pole low-pass opening up; 2.0 ends on the plain square",
    "bells: 2.0 church-bell partials, 2.2/2.3 tubular bell",
    "narrowing mirrored pulses; 2.0 starts from the square",
    "a sawtooth under a low-pass opening from nearly a sine; 2.0 ends on the plain saw",
    "a soft sawtooth, gently brightening with a small third-harmonic bump",
    "a sine feeding back into its own phase: sine (2.0 starts on the pure sine), sawtooth, then buzz",
    "harmonics added one at a time: 1, 2, 3, 4, 5, 7, 10 and 15 of them",
    "the name is kept from the list of names, but only 2.0 is a high-pass: 2.0 a resonant high-pass thinning a sawtooth; 2.2/2.3 a resonant band-pass rising over a quiet sawtooth",
    "2.0 flute, clarinet, oboe; 2.2/2.3 breathy flute, recorder, reed",
    "2.0 a band of high harmonics climbing over the fundamental; 2.2/2.3 two wide bands a fifth apart",
    "a sine driven into a clipper and back (2.0 ends on a sine and a sawtooth); 2.2/2.3 clip keys up, down and up again",
    "drawbar registrations from flute to full organ",
    "from the square through sawtooth staircases to the saw (2.2/2.3 with fewer staircases)",
    "one formant sweeping up a buzz from harmonic 2 to 28",
    "a few far-apart spectra joined by long interpolations",
    "a steady tone turning into an attack burst, the keys crowding towards the top",
    "2.0 tone-bar piano from mellow to bright; 2.2/2.3 tine piano",
    "2.0 a spoken robot phrase, one key per position, stepping; 2.2/2.3 robot bands and vowels alternating every 4 positions",
    "one dominant harmonic stepping up: 2.0 harmonics 2..12, 2.2/2.3 with neighbours, harmonics 2..9",
    "organ from sustain to the percussion stroke with key click",
    "a sine-saw blend driven harder into a clipper, leaning to the saw",
    "a sawtooth whose resonance locks onto harmonics 2 to 22; 2.0 starts from the plain saw",
    "a sawtooth with two echoes whose delay grows, notches closing in",
    "two formants crossing each other",
    "vowels U O UH A AE E IH I; 2.2/2.3 alternate them with in-between and sung vowels",
    "generated from its formula (a synced ramp); its lists are never read",
    "generated from its formula (a widening pulse); its lists are never read",
    "one upper key per position; with Legacy ROM every fourth of them, interpolated",
    "stored whole as Piano Sax waves; its list is never read",
]
