"""Key lists: which key wave sits at which wave position, for the 30
wavetables of model "2.0", the 32 of models "2.2"/"2.3" and the Legacy
variant of "Upper Waves". A list is a run of (position, key) pairs."""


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


# How each ROM wavetable is laid out, for the data README.
TABLE_NOTES = [
    "a sine opening into a sawtooth through a resonant low-pass (keys 69..76); 2.2/2.3 stop at key 75",
    "a square through a sharply resonant 4-pole low-pass, cutoff rising (keys 0..7)",
    "mallet bars from soft to hard strike: 2.0 marimba-like keys 8..15, 2.2/2.3 vibraphone keys 332..339",
    "a square under a 4-pole low-pass opening up (keys 16..23), 2.0 ends on the plain square",
    "bells: 2.0 church-bell partials (keys 24..31), 2.2/2.3 tubular bell (keys 340..347)",
    "from the square through narrowing mirrored pulses (keys 100, 32..39)",
    "a sawtooth under a low-pass opening from nearly a sine (keys 40..47), 2.0 ends on the plain saw",
    "a soft sawtooth, gently brightening with a small third-harmonic bump (keys 48..55)",
    "a sine feeding back into its own phase: sine, sawtooth, then buzz (keys 101, 56..63)",
    "harmonics added one at a time: 1, 2, 3, 4, 5, 7, 10 and 15 of them (keys 77..84)",
    "2.0 resonant high-pass thinning a sawtooth (keys 85..92); 2.2/2.3 resonant band-pass (keys 364..371)",
    "2.0 flute, clarinet, oboe (keys 93..99); 2.2/2.3 breathy flute, recorder, reed (keys 316..323)",
    "2.0 a band of high harmonics climbing over the fundamental (keys 121..128); 2.2/2.3 two bands a fifth apart (keys 356..363)",
    "a sine driven into a clipper and back (2.0 keys 106..120, then sine and saw); 2.2/2.3 clip keys 241..245 up, down and up again",
    "drawbar registrations from flute to full organ (keys 129..136)",
    "from the square through sawtooth staircases of 3 to 18 steps to the saw (keys 100, 137..144, 104)",
    "one formant sweeping up a buzz from harmonic 2 to 40 (keys 145..152)",
    "a few far-apart shapes joined by long interpolations (keys 64..67, 2.2/2.3 also 68)",
    "a steady tone turning into an attack burst, the keys crowding towards the top (keys 161..176)",
    "2.0 tone-bar piano from mellow to bright (keys 153..160); 2.2/2.3 tine piano (keys 324..331)",
    "2.0 a spoken robot phrase, one key per position, stepping (keys 177..184, 233..240); 2.2/2.3 robot bands and vowels every 4 positions",
    "one dominant harmonic stepping up: 2.0 harmonics 2..12 (keys 185..192), 2.2/2.3 with neighbours (keys 348..355)",
    "organ from sustain to the percussion stroke with key click (keys 193..200)",
    "a saw-triangle blend driven harder into a clipper (keys 201..208)",
    "a sawtooth whose resonance locks onto harmonics 2 to 22 (keys 104, 209..216)",
    "a sawtooth with two echoes whose delay grows, notches closing in (keys 217..224)",
    "two formants crossing each other (keys 225..232)",
    "vowels U O UH A AE E IH I (keys 233..240); 2.2/2.3 with in-between and sung vowels (keys 308..315)",
    "generated from its formula (a synced ramp); its lists are never read",
    "generated from its formula (a widening pulse); its lists are never read",
    "one upper key per position (keys 247..307); with Legacy ROM every fourth of them, interpolated",
    "stored whole as Piano Sax waves; its list is never read",
]
