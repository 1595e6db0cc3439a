"""The 372 key waves (half cycles completed by point symmetry) and the five
model "2.2" variants of key waves 241..245.

Key waves come in families: one design formula swept over a parameter t from
0 to 1, so that neighbouring keys of a family morph into each other. The
family table at the bottom fixes every key number.
"""
import math

from formants import VOWELS, vowel_amp, blend_formants
from wavelib import (HALF, Lcg, bandpass2, highpass2, lerp, log_sweep, lowpass1, lowpass2,
                     odd_wave, peak, perceptual_steps, sampled_odd, saw_amp, smoothstep, spectrum,
                     square_amp, steps, top_rolloff, triangle_amp, hard_clip)

# A family's keys are levelled by loudness (band-limited RMS), not by peak.
LEVELLED = None

TWO_PI = 2.0 * math.pi


def sine_of(phase):
    return math.sin(TWO_PI * phase)


def saw_of(phase):
    return 1.0 - 2.0 * phase


def triangle_of(phase):
    if phase < 0.25:
        return 4.0 * phase
    if phase < 0.75:
        return 2.0 - 4.0 * phase
    return 4.0 * phase - 4.0


def sweep(count, design):
    return [design(t) for t in steps(count)]


def heard_sweep(count, design):
    """Keys spaced by brightness as heard rather than by the design's own
    parameter."""
    return [design(t) for t in perceptual_steps(design, count)]


def family_signs(seed, keep=0):
    """Fixed signs per harmonic for a family: the harmonics stop lining up
    into one spike, and keys of the family still share every sign, so their
    crossfades never cancel. Harmonics 1..keep stay positive, which keeps the
    family's outline. Each family's seed is the one of the first 60 that
    gives its keys the lowest peak-to-RMS ratio."""
    rng = Lcg(seed)
    signs = [1.0] + [1.0 if rng.next() < 0.5 else -1.0 for _ in range(HALF)]
    return [1.0 if h <= keep else s for h, s in enumerate(signs)]


# --- Basic shapes -------------------------------------------------------------

def square_wave():
    return sampled_odd(lambda p: 1.0 if p < 0.5 else -1.0)


def sine_wave():
    return sampled_odd(sine_of, oversample=1)


def narrow_pulse_wave(width=6):
    """A narrow pulse up at the cycle's start and down at its end."""
    w = width / 128.0
    return sampled_odd(lambda p: 1.0 if p < w else (-1.0 if p >= 1.0 - w else 0.0), oversample=1)


def saw_wave():
    return sampled_odd(saw_of, oversample=1)


def triangle_wave():
    return sampled_odd(triangle_of, oversample=1)


def soft_square_wave():
    return odd_wave(spectrum(lambda h: square_amp(h) * lowpass2(h, 9.0, 0.7)))


def soft_saw_wave():
    return odd_wave(spectrum(lambda h: saw_amp(h) * lowpass2(h, 7.0, 0.7)))


# --- Filter sweeps ---------------------------------------------------------------

# The low harmonics keep the sawtooth's outline; the ringing above is spread.
RESONANT_SIGNS = family_signs(27, keep=6)


def resonant_saw(t):
    cutoff = log_sweep(2.0, 54.0, t)
    return odd_wave(spectrum(lambda h: RESONANT_SIGNS[h] * saw_amp(h) * lowpass2(h, cutoff, 5.0 + 3.0 * t)))


def resonant_square(t):
    cutoff = log_sweep(3.0, 60.0, t)
    return odd_wave(spectrum(lambda h: square_amp(h) * lowpass2(h, cutoff, 9.0) * lowpass2(h, cutoff, 0.7)))


def square_lowpass(t):
    cutoff = log_sweep(1.3, 40.0, t)
    return odd_wave(spectrum(lambda h: square_amp(h) * lowpass2(h, cutoff, 0.8) ** 2))


def saw_lowpass(t):
    cutoff = log_sweep(1.0, 45.0, t)
    return odd_wave(spectrum(lambda h: saw_amp(h) * lowpass2(h, cutoff, 0.75) * lowpass1(h, 2.0 * cutoff)))


def mellow_saw(t):
    cutoff = log_sweep(2.0, 7.0, t)
    return odd_wave(spectrum(lambda h: saw_amp(h) * lowpass1(h, cutoff) ** 1.5 * (1.0 + 0.6 * t * peak(h, 3.0, 0.7))))


RESO_HP_SIGNS = family_signs(4)


def resonant_highpass(t):
    cutoff = log_sweep(0.8, 14.0, t)
    return odd_wave(spectrum(lambda h: RESO_HP_SIGNS[h] * saw_amp(h) * highpass2(h, cutoff, 4.0)
                             * top_rolloff(h, 20.0)))


RESO_BP_SIGNS = family_signs(41)


def resonant_bandpass(t):
    """A buzz through a resonant band-pass over a quiet sawtooth floor, so the
    fundamental stays and the band never stands alone at the top."""
    centre = log_sweep(1.5, 22.0, t)
    return odd_wave(spectrum(lambda h: RESO_BP_SIGNS[h] * (saw_amp(h) ** 0.5 * bandpass2(h, centre, 6.0)
                                                          + 0.25 * saw_amp(h)) * top_rolloff(h, 20.0)))


# --- Pulses, staircases, clipping --------------------------------------------------

def mirrored_pulse(t):
    """Two-level pulse of the point-symmetric kind: width 62 down to 34 samples."""
    w = lerp(62.0, 34.0, t) / 128.0

    def shape(p):
        if p < w:
            return 1.0
        if p < 0.5:
            return -1.0
        return 1.0 if p < 1.0 - w else -1.0
    return sampled_odd(shape)


def staircase(steps_per_cycle):
    """A falling sawtooth quantised to k levels: 2 levels is a square."""
    k = steps_per_cycle
    return sampled_odd(lambda p: 1.0 - (2.0 * math.floor(k * p) + 1.0) / k)


def clipped_sine(drive, soft=False, cubic=False):
    def shape(p):
        x = drive * sine_of(p)
        if soft:
            return math.tanh(x)
        if cubic:
            x = hard_clip(x)
            return 1.5 * x - 0.5 * x ** 3
        return hard_clip(x)
    return sampled_odd(shape)


def clipped_saw(t):
    """A rounded triangle-saw blend that leans towards the sawtooth as it is
    driven harder into the clipper: round, then edged, then square-bright."""
    drive = log_sweep(0.8, 3.5, t)
    lean = lerp(0.1, 0.8, t)
    return sampled_odd(lambda p: hard_clip(drive * (lean * saw_of(p) + (1.0 - lean) * sine_of(p))))


# --- Additive designs ---------------------------------------------------------------

def partials(table, top=63):
    """Spectrum from {harmonic: amplitude}."""
    amps = [0.0] * (top + 1)
    for h, a in table.items():
        if 1 <= h <= top:
            amps[h] += a
    return amps


def mallet(t):
    return odd_wave(partials({1: 1.0, 3: 0.08 * t, 4: 0.25 + 0.55 * t, 9: 0.1 * t * t, 10: 0.1 + 0.45 * t,
                              15: 0.25 * t * t, 16: -0.2 * t * t, 23: 0.15 * t ** 3, 24: -0.12 * t ** 3}))


def vibraphone(t):
    """From the soft mallet's nearly pure bar to the hard strike, where the
    4th and 10th partials and a spray of high ones stand over the fundamental."""
    return odd_wave(partials({1: 1.0 - 0.35 * t, 2: 0.05 * t, 4: 0.12 + 0.88 * t, 7: 0.15 * t,
                              10: 0.03 + 0.6 * t ** 1.3, 13: 0.3 * t * t, 16: -0.2 * t * t,
                              20: -0.22 * t ** 2.5, 27: 0.12 * t ** 3}))


def bell(t):
    return odd_wave(partials({1: lerp(0.35, 0.15, t), 2: lerp(1.0, 0.5, t), 4: 0.8, 5: -0.6, 6: 0.45,
                              8: lerp(0.5, 0.8, t), 10: -0.35 * t, 11: 0.3 * t, 12: -0.25 * t,
                              16: 0.3 * t * t, 17: -0.2 * t * t, 21: 0.2 * t ** 3, 25: -0.15 * t ** 3}))


def tubular_bell(t):
    amps = {2: 1.0, 5: 0.7, 9: 0.55, 14: 0.45, 20: 0.35, 27: 0.25}
    centre = log_sweep(3.0, 18.0, t)
    return odd_wave(partials({h: a * (0.3 + peak(h, centre, 0.8)) * (1 if i % 2 == 0 else -1)
                              for i, (h, a) in enumerate(amps.items())} | {1: 0.25}))


def feedback_fm(t):
    """Sine modulating its own phase: y = sin(x + b y). Its series is
    2 J_h(h b) / (h b) (a sawtooth at b = 1); b runs past 1 into buzz."""
    b = lerp(0.15, 1.45, t)
    return odd_wave(spectrum(lambda h: 2.0 * bessel(h, h * b) / (h * b)))


def bessel(order, x, steps_count=512):
    """J_order(x) from its integral form (periodic, so the midpoint rule is exact enough)."""
    total = 0.0
    for k in range(steps_count):
        tau = math.pi * (k + 0.5) / steps_count
        total += math.cos(order * tau - x * math.sin(tau))
    return total / steps_count


def add_harmonics(count):
    return odd_wave(spectrum(lambda h: h ** -0.7 if h <= count else 0.0))


def wind(t):
    """Flute (t = 0) through clarinet (0.5) to oboe (1), with a little breath."""
    breath = Lcg(93)
    air = [0.0] + [breath.signed() * 0.03 if 12 <= h <= 40 else 0.0 for h in range(1, 64)]

    def flute(h):
        return math.exp(-1.4 * (h - 1))

    def clarinet(h):
        return (1.0 if h % 2 else 0.12) / h ** 0.8 * lowpass1(h, 10.0)

    def oboe(h):
        return h ** -0.5 * (0.3 + peak(h, 5.0, 0.6)) * lowpass1(h, 16.0)

    def amp(h):
        if t < 0.5:
            return lerp(flute(h), clarinet(h), smoothstep(2.0 * t)) + air[h] * (1.0 - 2.0 * t)
        return lerp(clarinet(h), oboe(h), smoothstep(2.0 * t - 1.0))
    return odd_wave(spectrum(amp))


def reed_wind(t):
    """Breathy flute through recorder into a reedy, saxophone-like tone."""
    def amp(h):
        flute = math.exp(-1.1 * (h - 1)) + (0.04 if h in (7, 11, 13, 17) else 0.0)
        recorder = (1.0 if h % 2 else 0.35) * math.exp(-0.45 * (h - 1))
        reed = h ** -0.4 * (0.4 + 1.4 * peak(h, 3.0, 0.5) + 0.5 * peak(h, 9.0, 0.5)) * lowpass1(h, 18.0)
        if t < 0.5:
            return lerp(flute, recorder, smoothstep(2.0 * t))
        return lerp(recorder, reed, smoothstep(2.0 * t - 1.0))
    return odd_wave(spectrum(amp))


HIGH_BAND_SIGNS = family_signs(22)


def high_band(t):
    centre = log_sweep(6.0, 26.0, t)
    return odd_wave(spectrum(lambda h: ((1.0 if h == 1 else 0.0)
                                        + HIGH_BAND_SIGNS[h] * 0.6 * peak(h, centre, 0.45)) * top_rolloff(h, 22.0)))


TWIN_BAND_SIGNS = family_signs(30)


def twin_high_band(t):
    """Two bands a fifth apart, wide enough that neighbouring keys overlap
    and the bands glide rather than jump."""
    centre = log_sweep(5.0, 20.0, t)
    return odd_wave(spectrum(lambda h: ((1.0 if h == 1 else 0.0) + (0.5 if h == 2 else 0.0)
                                        + TWIN_BAND_SIGNS[h] * (0.5 * peak(h, centre, 0.4)
                                                                + 0.35 * peak(h, 1.5 * centre, 0.35)))
                             * top_rolloff(h, 22.0)))


def organ(levels):
    """Drawbar registration on harmonics 1, 2, 3, 4, 5, 6, 8 (8' to 1'):
    each drawbar step is 3 dB."""
    table = {}
    for h, level in zip((1, 2, 3, 4, 5, 6, 8), levels):
        if level:
            table[h] = 2.0 ** ((level - 8) / 2.0)
    return odd_wave(partials(table))


ORGAN_REGISTRATIONS = [
    (8, 3, 0, 0, 0, 0, 0),
    (8, 6, 0, 2, 0, 0, 0),
    (8, 8, 4, 4, 0, 0, 0),
    (8, 8, 6, 6, 0, 0, 3),
    (8, 5, 8, 0, 6, 0, 0),
    (6, 0, 8, 8, 8, 6, 0),
    (8, 8, 8, 8, 8, 8, 8),
    (8, 0, 0, 0, 0, 8, 8),
]


def percussion_organ(t):
    """Sustained 8' + 4' (t = 0) to the moment of the percussion stroke on
    2 2/3' with its key click (t = 1)."""
    table = {1: 1.0, 2: 0.5, 3: 1.3 * t, 4: 0.2 * t}
    for h in range(9, 17):
        table[h] = 0.06 * t * t * (1 if h % 2 else -1)
    return odd_wave(partials(table))


FORMANT_SIGNS = family_signs(41)


def formant_sweep(t):
    centre = log_sweep(2.0, 28.0, t)
    return odd_wave(spectrum(lambda h: FORMANT_SIGNS[h] * h ** -0.8 * (1.0 + 4.0 * peak(h, centre, 0.35))
                             * top_rolloff(h, 24.0)))


FORMANT2_SIGNS = family_signs(60)


def two_formants(t):
    first = log_sweep(2.0, 8.0, t)
    second = log_sweep(24.0, 9.0, t)
    return odd_wave(spectrum(lambda h: FORMANT2_SIGNS[h] * h ** -0.7
                             * (0.3 + 3.0 * peak(h, first, 0.3) + 2.5 * peak(h, second, 0.25))))


def electric_piano(t):
    table = {1: 1.0, 2: 0.3 + 0.2 * t, 3: 0.12 * t, 4: 0.1 * t * t, 7: -(0.1 + 0.5 * t),
             14: 0.05 + 0.25 * t * t, 15: -0.2 * t * t}
    return odd_wave(partials(table))


def tine_piano(t):
    table = {1: 1.0, 2: 0.45 * t + 0.1, 3: 0.25 * t * t, 9: -(0.04 + 0.3 * t), 10: 0.05 + 0.25 * t,
             11: -0.12 * t, 20: 0.1 * t * t, 21: -0.08 * t * t}
    return odd_wave(partials(table))


def transient(t):
    """t = 0: the steady tone the sound settles into; t = 1: the attack, a
    dense burst of high harmonics with irregular levels."""
    signs = Lcg(161)
    jitter_seed = Lcg(int(1000 + 997 * t))
    amps = [0.0]
    for h in range(1, 64):
        sign = 1.0 if signs.next() < 0.6 else -1.0
        level = 0.4 + 0.6 * signs.next()
        jitter = 1.0 + 0.5 * t * jitter_seed.signed()
        burst = level * jitter * peak(h, 7.0 + 11.0 * t, 1.3) * t ** 1.2 * top_rolloff(h, 16.0, 0.04)
        tone = (1.0 / h ** 1.6) * (1.0 - 0.6 * t)
        amps.append(sign * burst * 0.8 + tone)
    return odd_wave(amps)


# One set of signs for every voice family (robot bands and vowels), which
# the Robotic and Formant Vocal tables crossfade into each other.
VOICE_SIGNS = family_signs(15)


def robot_band_voice(levels):
    """Vocoder-like: eight bands of flat harmonic levels over a bright buzz."""
    edges = (1, 2, 3, 5, 8, 12, 18, 27, 40)

    def amp(h):
        for band in range(8):
            if edges[band] <= h < edges[band + 1]:
                return VOICE_SIGNS[h] * levels[band] / h ** 0.5
        return 0.0
    return odd_wave(spectrum(amp))


ROBOT_VOICES = [
    (0.4, 0.7, 1.0, 1.0, 0.6, 0.3, 0.2, 0.1),   # ah
    (0.6, 1.0, 0.3, 0.2, 0.7, 1.0, 0.5, 0.3),   # ee
    (1.0, 1.0, 0.5, 0.1, 0.1, 0.2, 0.1, 0.0),   # oo
    (0.5, 0.8, 1.0, 0.6, 0.9, 0.6, 0.3, 0.2),   # ai
    (0.8, 1.0, 0.8, 0.4, 0.2, 0.3, 0.2, 0.1),   # or
    (0.4, 0.6, 0.5, 1.0, 1.0, 0.7, 0.6, 0.4),   # ih
    (0.7, 0.9, 0.9, 0.5, 0.4, 0.2, 0.2, 0.1),   # uh
    (1.0, 0.3, 0.1, 0.1, 0.3, 0.5, 0.3, 0.2),   # nn
]


def strong_harmonic(k):
    return odd_wave(spectrum(lambda h: (1.0 if h == 1 else 0.0) + (1.6 if h == k else 0.0) + 0.12 / h))


def wide_harmonic(k):
    return odd_wave(spectrum(lambda h: (1.0 if h == 1 else 0.0) + (1.3 if h == k else 0.0)
                             + (0.35 if abs(h - k) == 1 else 0.0) + (0.15 if h == 2 * k else 0.0)))


def resonant_harmonic(k):
    return odd_wave(spectrum(lambda h: saw_amp(h) + (1.2 / k ** 0.3 if h == k else 0.0)
                             + (0.3 / k ** 0.3 if abs(h - k) == 1 else 0.0)))


def two_echoes(t):
    """A sawtooth with two echoes of it: comb notches that close in as the
    echo delay grows."""
    delay = log_sweep(1.0 / 64.0, 1.0 / 5.0, t)

    def amp(h):
        w = TWO_PI * h * delay
        re = 1.0 + 0.7 * math.cos(w) + 0.5 * math.cos(2.3 * w)
        im = 0.7 * math.sin(w) + 0.5 * math.sin(2.3 * w)
        return saw_amp(h) * math.hypot(re, im)
    return odd_wave(spectrum(amp))


def vowel(name, tilt=1.0, singer=0.0):
    return odd_wave(spectrum(lambda h: VOICE_SIGNS[h] * vowel_amp(h, VOWELS[name], tilt, singer)))


def vowel_between(a, b, t, tilt=1.0):
    formants = blend_formants(VOWELS[a], VOWELS[b], t)
    return odd_wave(spectrum(lambda h: VOICE_SIGNS[h] * vowel_amp(h, formants, tilt)))


POLATED_SIGNS = family_signs(27)


def polated(index):
    """Five spectra far apart, made to be interpolated across long spans; one
    set of signs for all five, so the long crossfades never cancel."""
    designs = [
        lambda h: abs(triangle_amp(h)) * lowpass2(h, 5.0, 0.7),
        lambda h: saw_amp(h) * (0.4 + 2.0 * peak(h, 7.0, 0.6)),
        lambda h: square_amp(h) * (0.5 + 3.0 * peak(h, 11.0, 0.4)),
        lambda h: 0.6 * lowpass2(h, 24.0, 0.7) * top_rolloff(h, 24.0),
        lambda h: {1: 1.0, 2: 0.7, 4: 0.5, 8: 0.35, 16: 0.2}.get(h, 0.0),
    ]
    return odd_wave(spectrum(lambda h: POLATED_SIGNS[h] * designs[index](h)))


# --- The upper waves: one long journey ---------------------------------------------

UPPER_WAYPOINTS = [
    # tilt, evens, formant gain, formant centre, cutoff, resonance, comb depth
    (1.0, 1.0, 0.0, 4.0, 64.0, 0.7, 0.0),    # plain sawtooth
    (0.5, 1.0, 0.0, 8.0, 60.0, 0.7, 0.9),    # comb-filtered buzz
    (0.8, 0.1, 3.0, 11.0, 50.0, 0.7, 0.0),   # hollow and bright
    (0.6, 0.3, 5.0, 18.0, 64.0, 0.7, 0.0),   # glassy
    (0.7, 0.6, 0.5, 20.0, 16.0, 5.0, 0.0),   # resonant peak up high
    (0.9, 0.5, 3.0, 9.0, 20.0, 3.0, 0.0),    # reedy
    (1.0, 1.0, 4.0, 6.0, 30.0, 1.0, 0.0),    # vocal "ah"
    (1.3, 0.8, 5.0, 3.0, 10.0, 2.0, 0.0),    # dark, throaty formant
    (2.0, 0.0, 0.0, 3.0, 64.0, 0.7, 0.0),    # mellow, near a triangle
]


UPPER_SIGNS = family_signs(41)


def upper_wave(x):
    segments = len(UPPER_WAYPOINTS) - 1
    position = x * segments
    index = min(int(position), segments - 1)
    f = position - index
    a, b = UPPER_WAYPOINTS[index], UPPER_WAYPOINTS[index + 1]
    tilt = lerp(a[0], b[0], f)
    evens = lerp(a[1], b[1], f)
    gain = lerp(a[2], b[2], f)
    centre = log_sweep(a[3], b[3], f)
    cutoff = log_sweep(a[4], b[4], f)
    resonance = log_sweep(a[5], b[5], f)
    comb = lerp(a[6], b[6], f)

    def amp(h):
        level = h ** -tilt * (1.0 if h % 2 else evens)
        level *= 1.0 + gain * peak(h, centre, 0.35)
        level *= lowpass2(h, cutoff, resonance)
        level *= 1.0 - comb * 0.5 * (1.0 + math.cos(TWO_PI * h * 0.09))
        return UPPER_SIGNS[h] * level * top_rolloff(h, 20.0)
    return odd_wave(spectrum(amp))


# --- The family table ----------------------------------------------------------------

def clipper_family():
    """Key waves 106..120: a sine driven into a hard clipper up to key 114,
    then easing back through a soft clipper. Key 110 is the step between
    107 and 109; key 108 is the same drive through a cubic curve."""
    drives = {106: 1.05, 107: 1.3, 108: 1.65, 109: 2.1, 110: 1.65, 111: 2.7, 112: 3.5, 113: 4.6,
              114: 6.0, 115: 4.0, 116: 3.0, 117: 2.3, 118: 1.8, 119: 1.4, 120: 1.1}
    waves = []
    for key in range(106, 121):
        if key == 108:
            waves.append(clipped_sine(drives[key], cubic=True))
        else:
            waves.append(clipped_sine(drives[key], soft=key >= 115))
    return waves


CLIPPER23_DRIVES = (1.4, 2.2, 3.5, 6.0, 2.8)

# (first key, name, waves, peak level, how it is made)
def families():
    return [
        (0, "Resonant 2", heard_sweep(8, resonant_square), LEVELLED,
         "square through a 4-pole low-pass with a sharp resonance, cutoff from harmonic 3 to 60"),
        (8, "Mallet", heard_sweep(8, mallet), LEVELLED,
         "mallet-bar partials 1, 4 and 10 with a wooden knock that grows with the strike"),
        (16, "Square Sweep", heard_sweep(8, square_lowpass), LEVELLED,
         "square through a 4-pole low-pass, cutoff from harmonic 1.3 to 40"),
        (24, "Bell", heard_sweep(8, bell), LEVELLED,
         "church-bell partials (hum, prime, tierce, quint, nominal) brightening into upper partials"),
        (32, "Pulse Sweep", heard_sweep(8, mirrored_pulse), LEVELLED,
         "two-level pulse of the mirrored kind, width 62 down to 34 samples of the half cycle"),
        (40, "Saw Sweep", heard_sweep(8, saw_lowpass), LEVELLED,
         "sawtooth through a 3-pole low-pass, cutoff from harmonic 1 to 45"),
        (48, "Mellow Saw", heard_sweep(8, mellow_saw), LEVELLED,
         "sawtooth under a gentle low-pass with a soft third-harmonic bump"),
        (56, "Feedback", heard_sweep(8, feedback_fm), LEVELLED,
         "self-modulating sine, feedback 0.15 to 1.45 (a sawtooth at 1, buzzing past it)"),
        (64, "Polated", [polated(i) for i in range(5)], LEVELLED,
         "five distant spectra sharing one set of signs: soft triangle, formant saw, hollow square, bright buzz, octave organ"),
        (69, "Resonant", heard_sweep(8, resonant_saw), LEVELLED,
         "sawtooth through a resonant 2-pole low-pass, cutoff from harmonic 2 to 54"),
        (77, "Add Harm", [add_harmonics(c) for c in (1, 2, 3, 4, 5, 7, 10, 15)], LEVELLED,
         "harmonics 1..n at 1/h^0.7 for n = 1, 2, 3, 4, 5, 7, 10, 15"),
        (85, "Reso HP", heard_sweep(8, resonant_highpass), LEVELLED,
         "sawtooth through a resonant high-pass rising from below the fundamental to harmonic 14, top faded"),
        (93, "Wind", heard_sweep(7, wind), LEVELLED,
         "flute with breath, clarinet (odd harmonics) and oboe (formant near harmonic 5)"),
        (100, "Square", [square_wave()], 96, "square (fixed wave 62)"),
        (101, "Sine", [sine_wave()], LEVELLED, "sine"),
        (102, "Soft Square", [soft_square_wave()], LEVELLED, "square with rounded edges"),
        (103, "Pulse", [narrow_pulse_wave()], 120, "narrow pulse, 6 samples up and 6 down (fixed wave 61)"),
        (104, "Saw", [saw_wave()], 127, "falling sawtooth (fixed wave 63)"),
        (105, "Soft Saw", [soft_saw_wave()], LEVELLED, "sawtooth with rounded edge"),
        (106, "Clipper", clipper_family(), LEVELLED,
         "sine into a hard clipper, drive 1.05 to 6 (keys 106..114), then back down through a soft clipper"),
        (121, "High Harm", heard_sweep(8, high_band), LEVELLED,
         "fundamental plus a wide band of high harmonics centred from 6 to 26, top faded"),
        (129, "Organ", [organ(r) for r in ORGAN_REGISTRATIONS], LEVELLED,
         "drawbar registrations from 8'+4' flute to full organ"),
        (137, "Square Saw", [staircase(k) for k in (3, 4, 5, 6, 8, 10, 13, 18)], LEVELLED,
         "falling sawtooth quantised to 3..18 steps: between the square (2) and the saw"),
        (145, "Formant 1", heard_sweep(8, formant_sweep), LEVELLED,
         "buzz with one formant moving from harmonic 2 to 28, top faded"),
        (153, "Electric P", heard_sweep(8, electric_piano), LEVELLED,
         "tone-bar piano from mellow to bright with its bell partial at harmonic 7"),
        (161, "Transient", sweep(16, transient), LEVELLED,
         "attack burst of irregular harmonics around 7..18, top faded (t = 1), settling into a steady tone (t = 0)"),
        (177, "Robot", [robot_band_voice(v) for v in ROBOT_VOICES], LEVELLED,
         "eight flat vocoder bands per wave, levels of spoken vowels"),
        (185, "Strong Harm", [strong_harmonic(k) for k in (2, 3, 4, 5, 6, 8, 10, 12)], LEVELLED,
         "fundamental with one dominant harmonic 2..12"),
        (193, "Perc Organ", heard_sweep(8, percussion_organ), LEVELLED,
         "8'+4' organ to the percussion stroke on the third harmonic with key click"),
        (201, "Clip Sweep", heard_sweep(8, clipped_saw), LEVELLED,
         "sine-saw blend leaning to the saw as it is driven into a hard clipper, drive 0.8 to 3.5"),
        (209, "Reso Harms", [resonant_harmonic(k) for k in (2, 3, 4, 6, 8, 11, 16, 22)], LEVELLED,
         "sawtooth with a resonance locked on harmonic 2..22"),
        (217, "2 Echoes", heard_sweep(8, two_echoes), LEVELLED,
         "sawtooth plus two echoes (0.7 and 0.5, delays d and 2.3 d), d from 1/64 to 1/5 cycle"),
        (225, "Formant 2", heard_sweep(8, two_formants), LEVELLED,
         "two formants crossing: one rising from harmonic 2 to 8, one falling from 24 to 9"),
        (233, "Vowels", [vowel(v) for v in ("U", "O", "UH", "A", "AE", "E", "IH", "I")], LEVELLED,
         "spoken vowels U O UH A AE E IH I on a 120 Hz voice"),
        (241, "Clipper 2.3", [clipped_sine(d, soft=True) for d in CLIPPER23_DRIVES], LEVELLED,
         "sine into a soft (tanh) clipper, drive 1.4, 2.2, 3.5, 6 and 2.8"),
        (246, "Triangle", [triangle_wave()], 120, "triangle (fixed wave 60)"),
        (247, "Upper", heard_sweep(61, upper_wave), LEVELLED,
         "a journey of 61 waves: saw, comb buzz, hollow, glass, resonant peak, reed, vocal, throat, mellow; top faded"),
        (308, "Vowels 2", [vowel("ER"), vowel_between("U", "O", 0.5), vowel("A", singer=3.0),
                           vowel("OO"), vowel("I", singer=3.0), vowel_between("O", "A", 0.5),
                           vowel_between("A", "E", 0.5), vowel("NN")], LEVELLED,
         "in-between and sung vowels: ER, U-O, sung A, OO, sung I, O-A, A-E, NN"),
        (316, "Reed Wind", heard_sweep(8, reed_wind), LEVELLED,
         "breathy flute through recorder into a reed with formants at harmonics 3 and 9"),
        (324, "Tine Piano", heard_sweep(8, tine_piano), LEVELLED,
         "tine piano from round to barking, tine partials at 9..11 and 20"),
        (332, "Vibraphone", heard_sweep(8, vibraphone), LEVELLED,
         "vibraphone bar from the soft mallet's nearly pure tone to the hard strike: partials 4, 10 and a spray of high ones"),
        (340, "Tubular Bell", heard_sweep(8, tubular_bell), LEVELLED,
         "tubular-bell partials 2, 5, 9, 14, 20, 27 with the emphasis moving up"),
        (348, "Wide Harm", [wide_harmonic(k) for k in range(2, 10)], LEVELLED,
         "fundamental with a dominant harmonic 2..9 and its neighbours"),
        (356, "Twin High", heard_sweep(8, twin_high_band), LEVELLED,
         "fundamental and octave with two wide bands a fifth apart, centred from 5 to 20, top faded"),
        (364, "Reso BP", heard_sweep(8, resonant_bandpass), LEVELLED,
         "buzz through a resonant band-pass from harmonic 1.5 to 22 over a quiet sawtooth, top faded"),
    ]


def key_variants_22():
    """Model "2.2" keys 241..245: the same drives through a hard clipper."""
    return [clipped_sine(d) for d in CLIPPER23_DRIVES]
