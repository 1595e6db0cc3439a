"""The 32 extra wavetables: 60 full waves each, stored as signed bytes.
Each table is one formula swept over t = 0..1 across its positions."""
import math

from formants import VOICE_HZ, VOWELS, blend_formants, formant_gain
from wavelib import (N, Lcg, complex_wave, complex_lowpass2, fold, full_wave, with_fundamental, lerp,
                     log_sweep, lowpass2, peak, sampled, saw_amp, smoothstep, spectrum, spread_phases,
                     square_amp, top_rolloff)

TWO_PI = 2.0 * math.pi


def fraction(x):
    return x - math.floor(x)


def sine(phase):
    return math.sin(TWO_PI * phase)


def triangle_from_zero(phase):
    """Triangle that starts at 0 rising, like a sine."""
    p = fraction(phase)
    if p < 0.25:
        return 4.0 * p
    if p < 0.75:
        return 2.0 - 4.0 * p
    return 4.0 * p - 4.0


# --- Additive builds and morphs ------------------------------------------------

def harm_build(t):
    count = 1.0 + 62.0 * t
    return full_wave(spectrum(lambda h: min(1.0, max(0.0, count - h + 1.0)) / h))


def odd_build(t):
    count = 1.0 + 31.0 * t          # number of odd harmonics present

    def amp(h):
        if h % 2 == 0:
            return 0.0
        return min(1.0, max(0.0, count - (h - 1) / 2)) / h
    return full_wave(spectrum(amp))


def saw_to_square(t):
    evens = 1.0 - smoothstep(t)
    return full_wave(spectrum(lambda h: saw_amp(h) * (1.0 if h % 2 else evens)))


def triangle_to_saw(t):
    top = 0.5 - 0.49 * t ** 0.8       # where the skewed triangle peaks

    def shape(p):
        return -1.0 + 2.0 * p / top if p < top else 1.0 - 2.0 * (p - top) / (1.0 - top)
    return sampled(shape)


def pulse_morph(t):
    width = log_sweep(0.5, 0.14, t)
    return sampled(lambda p: 1.0 if p < width else -1.0)


# --- Sync, FM, shaping ------------------------------------------------------------

# Sync and ratio sweeps end between two harmonics, and a quiet fundamental
# stays under the slave, so the pitch never jumps where it lands on a whole
# ratio.
SYNC_RATIOS = (1.0, 8.5)



def sine_sync(t):
    ratio = lerp(*SYNC_RATIOS, t)
    return with_fundamental(sampled(lambda p: sine(ratio * p)), 0.3)


def triangle_sync(t):
    ratio = lerp(*SYNC_RATIOS, t)
    return with_fundamental(sampled(lambda p: triangle_from_zero(ratio * p)), 0.3)


def fm(carrier, modulator):
    """Carrier and modulator ratios; where the carrier is not the fundamental,
    a quiet fundamental keeps the pitch from jumping while the index is low."""
    floor = 0.0 if carrier == 1 else 0.3

    def design(t):
        index = 7.0 * t
        wave = sampled(lambda p: sine(carrier * p + index * sine(modulator * p) / TWO_PI), oversample=4)
        return with_fundamental(wave, floor)
    return design


def wavefold(t):
    gain = lerp(1.0, 8.0, t)
    bias = 0.15 * t
    return sampled(lambda p: fold(gain * sine(p) + bias), oversample=4)


CHEBYSHEV_MIX = (1.0, 0.6, -0.5, 0.4, 0.45, -0.3, 0.25, 0.2)


def chebyshev(t):
    """A cosine of rising amplitude through a fixed mix of Chebyshev
    polynomials T1..T8: brightness follows the drive, as in waveshaping
    synthesis."""
    drive = lerp(0.05, 1.0, t)

    def shape(p):
        x = drive * math.cos(TWO_PI * p)
        previous, current, total = 1.0, x, 0.0
        for weight in CHEBYSHEV_MIX:
            total += weight * current
            previous, current = current, 2.0 * x * current - previous
        return total
    return sampled(shape, oversample=2)


def pd_resonance(t):
    """Phase-distortion resonance: a cosine at the resonant ratio under a
    falling sawtooth window."""
    ratio = lerp(1.0, 12.0, t)
    return sampled(lambda p: (1.0 - p) * math.cos(TWO_PI * ratio * p))


# --- Filters ------------------------------------------------------------------------

RESONANT_PHASES = spread_phases(47)


def resonant(source_amp, q):
    """The filter's magnitude on spread phases: the sawtooth's edge and the
    ringing no longer pile up into one spike."""
    def design(t):
        cutoff = log_sweep(2.0, 50.0, t)
        return full_wave([0.0] + [source_amp(h) * abs(complex_lowpass2(h, cutoff, q)) for h in range(1, 64)],
                         RESONANT_PHASES)
    return design


BAND_SWEEP_PHASES = spread_phases(49)


def band_sweep(t):
    """The band over a quiet sawtooth floor that keeps the fundamental, with
    spread phases (a buzz in cosine phase would be one spike) and the top of
    the band faded."""
    centre = log_sweep(1.0, 24.0, t)

    def amp(h):
        r = h / centre
        band = (r / 3.0) / math.sqrt((1.0 - r * r) ** 2 + (r / 3.0) ** 2)
        return (h ** -0.5 * band + 0.2 / h) * top_rolloff(h, 20.0)
    return full_wave(spectrum(amp), BAND_SWEEP_PHASES)


def comb_sweep(t):
    delay = lerp(1.0 / 48.0, 1.0 / 5.0, t)
    coeffs = [0.0]
    for h in range(1, 64):
        w = TWO_PI * h * delay
        coeffs.append(saw_amp(h) / complex(1.0 - 0.7 * math.cos(w), 0.7 * math.sin(w)))
    return complex_wave(coeffs)


def dark_to_bright(t):
    cutoff = log_sweep(1.0, 64.0, t)
    return complex_wave([0.0] + [saw_amp(h) * complex_lowpass2(h, cutoff, 0.7) ** 2 for h in range(1, 64)])


# --- Voices and instruments -------------------------------------------------------------

def complex_formants(frequency, formants):
    response = 1.0
    for centre, width in zip(formants, (80.0, 100.0, 140.0)):
        r = frequency / centre
        response /= complex(1.0 - r * r, r * width / centre)
    return response


VOWEL_PHASES = spread_phases(50)


def vowel_path(names):
    """Glottal buzz through formants that glide through the named vowels."""
    def design(t):
        segment = t * (len(names) - 1)
        i = min(int(segment), len(names) - 2)
        formants = blend_formants(VOWELS[names[i]], VOWELS[names[i + 1]], smoothstep(segment - i))
        return full_wave([0.0] + [abs(complex_formants(h * VOICE_HZ, formants)) / h for h in range(1, 64)],
                         VOWEL_PHASES)
    return design


CHOIR_PATH = ("OO", "U", "O", "A", "E")


def choir(t):
    """Many voices: formants averaged over a spread of singers (so they are
    broad), a singer's ring, and free phases."""
    segment = t * (len(CHOIR_PATH) - 1)
    i = min(int(segment), len(CHOIR_PATH) - 2)
    formants = blend_formants(VOWELS[CHOIR_PATH[i]], VOWELS[CHOIR_PATH[i + 1]], smoothstep(segment - i))
    rng = Lcg(52)
    phases = [0.0] + [TWO_PI * rng.next() for _ in range(63)]
    amps = [0.0]
    for h in range(1, 64):
        f = h * VOICE_HZ
        spread = sum(formant_gain(f, [c * s for c in formants]) for s in (0.92, 0.96, 1.0, 1.04, 1.08)) / 5
        ring = 1.0 + 0.6 * t * math.exp(-0.5 * ((f - 2800.0) / 400.0) ** 2)
        amps.append(spread * ring / h ** 1.2)
    return full_wave(amps, phases)


BRASS_PHASES = spread_phases(53)


def brass(t):
    """Brass brightens as it is blown harder; spread phases keep its cycle
    from collapsing into one spike."""
    spread = lerp(0.6, 12.0, t)
    amps = spectrum(lambda h: math.exp(-(h - 1) / spread) * (1.0 + 1.5 * peak(h, 8.0, 0.5)) * top_rolloff(h, 24.0))
    return full_wave(amps, BRASS_PHASES)


STRING_BODY = ((1.4, 1.5, 0.25), (2.3, 1.2, 0.2), (3.0, 0.8, 0.2), (5.4, 1.0, 0.25), (12.0, 1.3, 0.3), (15.0, 0.9, 0.25))


def string_body(t):
    """A bowed string (sawtooth) with the bow-point comb moving towards the
    bridge, through the fixed resonances of a violin-family body."""
    bow = lerp(1.0 / 4.5, 1.0 / 16.0, t)
    cutoff = log_sweep(8.0, 40.0, t)

    def amp(h):
        body = 0.3 + sum(g * peak(h, c, w) for c, g, w in STRING_BODY)
        return saw_amp(h) * (0.1 + abs(math.sin(math.pi * h * bow))) * body * lowpass2(h, cutoff, 0.7)
    return full_wave(spectrum(amp))


DRAWBAR_HARMONICS = (1, 3, 2, 4, 6, 8, 10, 12, 16)     # 16' 5 1/3' 8' 4' 2 2/3' 2' 1 3/5' 1 1/3' 1'
REGISTRATIONS = ("800000000", "806000000", "808500000", "838600000", "888600300",
                 "888800600", "888808008", "888888888")


def organ_registrations(t):
    segment = t * (len(REGISTRATIONS) - 1)
    i = min(int(segment), len(REGISTRATIONS) - 2)
    f = smoothstep(segment - i)
    amps = [0.0] * 64
    for h, a, b in zip(DRAWBAR_HARMONICS, REGISTRATIONS[i], REGISTRATIONS[i + 1]):
        level = lerp(drawbar(int(a)), drawbar(int(b)), f)
        amps[h] += level
    return full_wave(amps)


def drawbar(level):
    return 2.0 ** ((level - 8) / 2.0) if level else 0.0


BELL_PARTIALS = ((2, 1.0), (5, 0.8), (6, 0.6), (8, 0.9), (10, 0.5), (11, 0.45), (13, 0.4), (16, 0.35),
                 (17, 0.3), (21, 0.25), (25, 0.2), (29, 0.15), (34, 0.12), (41, 0.1), (47, 0.08))


def bell_spectrum(t):
    centre = log_sweep(3.0, 25.0, t)
    rng = Lcg(56)
    phases = [0.0] + [TWO_PI * rng.next() for _ in range(63)]
    amps = [0.0] * 64
    amps[1] = 0.2
    for h, a in BELL_PARTIALS:
        amps[h] += a * (0.15 + peak(h, centre, 1.0))
    return full_wave(amps, phases)


PLATE_MODES = (1.0, 1.59, 2.14, 2.30, 2.65, 2.92, 3.16, 3.50, 3.91, 4.20, 4.61, 5.13)


def metal(t):
    """Modes of a metal plate on a base that slides from harmonic 4 to 9: each
    mode is split between its two nearest harmonics, so it glides smoothly
    and beats like an inharmonic partial."""
    base = lerp(4.0, 9.0, t)
    rng = Lcg(57)
    phases = [0.0] + [TWO_PI * rng.next() for _ in range(63)]
    amps = [0.0] * 64
    amps[1] = 0.15
    for i, ratio in enumerate(PLATE_MODES):
        position = base * ratio
        low = int(position)
        f = position - low
        level = 1.0 / (1.0 + 0.25 * i)
        if 1 <= low < 63:
            amps[low] += level * (1.0 - f) * top_rolloff(low, 28.0)
            amps[low + 1] += level * f * top_rolloff(low + 1, 28.0)
    return full_wave(amps, phases)


# --- Digital -----------------------------------------------------------------------

def digi_grit(t):
    """A sine-saw blend through a sample-and-hold and a bit crusher: the hold
    lengthens and the levels thin out, in steps."""
    hold = 1 + int(15.0 * t)
    levels = max(2, int(round(2.0 ** (7.0 - 5.5 * t))))
    source = sampled(lambda p: 0.7 * sine(p) + 0.3 * (1.0 - 2.0 * p))
    out = []
    for n in range(N):
        v = source[(n // hold) * hold]
        out.append(round((v + 1.0) * 0.5 * (levels - 1)) / (levels - 1) * 2.0 - 1.0)
    return out


def pulse_burst(count, width):
    """count evenly spaced raised-cosine pulses per cycle, decaying to 0.8
    over the cycle."""
    def shape(p):
        j = int(p * count)
        offset = p - j / count
        if offset >= width:
            return 0.0
        return 0.8 ** (j / count) * (0.5 - 0.5 * math.cos(TWO_PI * offset / width))
    return sampled(shape)


def pulse_train(t):
    """Trains of 1 to 12 decaying pulses per cycle, each count crossfaded into
    the next; the pulses fill four fifths of their slot, so the emphasis climbs
    the harmonics like a rising resonance while the cycle stays full."""
    count = lerp(1.0, 12.0, t)
    low = min(int(count), 11)
    f = count - low
    a, b = pulse_burst(low, 0.8 / low), pulse_burst(low + 1, 0.8 / (low + 1))
    return [x + (y - x) * f for x, y in zip(a, b)]


def ring_mod(t):
    ratio = lerp(2.5, 8.5, t)
    return with_fundamental(sampled(lambda p: (0.8 * sine(p) + 0.4 * sine(3.0 * p)) * sine(ratio * p)), 0.3)


def sub_octave(t):
    """A sawtooth an octave up over a sub octave that grows from a quiet sine
    into a full square."""
    level = lerp(0.15, 1.0, t)

    def shape(p):
        sub = lerp(sine(p), 1.0 if p < 0.5 else -1.0, smoothstep(t))
        return (1.0 - 0.3 * t) * (1.0 - 2.0 * fraction(2.0 * p)) + level * sub
    return sampled(shape)


def walsh_functions():
    """Walsh functions over 128 samples in order of sequency (sign changes)."""
    rows = [[-1.0 if bin(k & n).count("1") % 2 else 1.0 for n in range(N)] for k in range(N)]
    rows.sort(key=lambda r: sum(1 for n in range(N - 1) if r[n] != r[n + 1]))
    return rows


WALSH = walsh_functions()


def digi_spectra(t):
    """Sums of Walsh functions (square-wave products) with the emphasis
    moving up the sequency order: hard, digital spectra."""
    centre = lerp(1.0, 30.0, t)
    wave = [0.0] * N
    for k in range(1, 40):
        weight = math.exp(-0.5 * ((k - centre) / 1.6) ** 2) + (0.35 if k == 1 else 0.0)
        sign = -1.0 if k % 3 == 2 else 1.0
        if weight > 1e-4:
            wave = [w + sign * weight * r for w, r in zip(wave, WALSH[k])]
    return wave


# (name, design, how it is made)
EXTRA_TABLES = [
    ("Harm Build", harm_build, "harmonics 1..63 at 1/h faded in one after another: sine to sawtooth"),
    ("Odd Build", odd_build, "odd harmonics at 1/h faded in one after another: sine to square"),
    ("Saw>Square", saw_to_square, "sawtooth whose even harmonics fade out: sawtooth to square"),
    ("Tri>Saw", triangle_to_saw, "triangle whose peak slides from mid-cycle to the start: triangle to sawtooth"),
    ("Pulse Morph", pulse_morph, "pulse, width 50% narrowing to 14%"),
    ("Sine Sync", sine_sync, "sine slave hard-synced to the cycle, ratio 1 to 8.5, over a quiet fundamental"),
    ("Tri Sync", triangle_sync, "triangle slave hard-synced to the cycle, ratio 1 to 8.5, over a quiet fundamental"),
    ("FM 1:1", fm(1, 1), "carrier 1, modulator 1, index 0 to 7"),
    ("FM 1:2", fm(1, 2), "carrier 1, modulator 2, index 0 to 7"),
    ("FM 2:1", fm(2, 1), "carrier 2, modulator 1, index 0 to 7, over a quiet fundamental"),
    ("FM 3:2", fm(3, 2), "carrier 3, modulator 2, index 0 to 7, over a quiet fundamental"),
    ("Wavefold", wavefold, "sine through a triangle wavefolder, drive 1 to 8 with a growing bias"),
    ("Chebyshev", chebyshev, "cosine of rising amplitude through a fixed mix of Chebyshev polynomials T1..T8"),
    ("PD Reso", pd_resonance, "phase-distortion resonance: cosine at ratio 1 to 12 under a falling window"),
    ("Reso Saw", resonant(saw_amp, 5.0), "sawtooth through a resonant 2-pole low-pass (Q 5), cutoff harmonic 2 to 50, spread phases"),
    ("Reso Square", resonant(square_amp, 5.0), "square through the same resonant low-pass sweep, spread phases"),
    ("Band Sweep", band_sweep, "buzz through a band-pass (Q 3) sweeping from harmonic 1 to 24 over a quiet sawtooth, spread phases, top faded"),
    ("Vowel AEI", vowel_path(("A", "E", "I")), "glottal buzz through formants gliding A, E, I, spread phases"),
    ("Vowel OUA", vowel_path(("O", "U", "A")), "glottal buzz through formants gliding O, U, A, spread phases"),
    ("Choir", choir, "broad ensemble formants OO, U, O, A, E with a growing singer's ring, free phases"),
    ("Brass Body", brass, "brass spectrum brightening with breath pressure, formant near harmonic 8, spread phases"),
    ("String Body", string_body, "bowed sawtooth, bow point moving towards the bridge, through six body resonances"),
    ("Organ Reg", organ_registrations, "nine-drawbar organ registrations crossfading from 16' alone to full organ"),
    ("Bell Spec", bell_spectrum, "sparse bell partials with the emphasis rising from harmonic 3 to 25"),
    ("Metal", metal, "twelve metal-plate modes on a sliding base, each split between neighbouring harmonics, top faded"),
    ("Comb Sweep", comb_sweep, "sawtooth through a feedback comb (0.7), delay 1/48 to 1/5 cycle"),
    ("Dark>Bright", dark_to_bright, "sawtooth through a 4-pole low-pass opening from harmonic 1 to 64"),
    ("Digi Grit", digi_grit, "sine-saw blend through sample-and-hold (1..16) and a crusher (128 down to 3 levels), in steps"),
    ("Pulse Train", pulse_train, "trains of 1 to 12 raised-cosine pulses per cycle, each filling 4/5 of its slot, crossfaded count to count"),
    ("Ring Mod", ring_mod, "fundamental and third harmonic ring-modulated by a sine of ratio 2.5 to 8.5, over a quiet fundamental"),
    ("Sub Octave", sub_octave, "sawtooth an octave up over a sub octave growing from a quiet sine to a full square"),
    ("Digi Spectra", digi_spectra, "sums of Walsh functions with the emphasis moving up the sequency order"),
]

# Tables kept on their design's own even steps; every other table is spaced
# by what is heard. Digi Grit steps on purpose; a synced, windowed or ring-modulated slave's
# cycle changes as much for each step of ratio at the top as at the bottom.
EVEN_SPACED = {"Digi Grit", "Sine Sync", "Tri Sync", "PD Reso", "Ring Mod"}
