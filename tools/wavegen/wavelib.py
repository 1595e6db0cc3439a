"""Building blocks for the wave generator: harmonic bases, spectra shaping,
time-domain helpers, normalising and quantising to the stored byte formats.

Every wave is a list of 128 floats for one cycle. Two kinds exist:
- key waves must be point-symmetric about the cycle's centre
  (sample[127 - n] == -sample[n]); they are sums of `odd_basis` terms or odd
  functions of such sums;
- full waves (Piano Sax, extra tables) may hold any harmonic with any phase.
"""
import math

N = 128
HALF = 64
MAX_HARMONIC = 63
TWO_PI = 2.0 * math.pi

# Point-symmetric basis: sin(2 pi h (n + 0.5) / 128) is odd about the centre
# for every h, and a positive sum of them over 1/h is a falling sawtooth.
ODD_BASIS = [[math.sin(TWO_PI * h * (n + 0.5) / N) for n in range(N)] for h in range(HALF + 1)]
# Ordinary basis for full waves.
SIN_BASIS = [[math.sin(TWO_PI * h * n / N) for n in range(N)] for h in range(HALF + 1)]
COS_BASIS = [[math.cos(TWO_PI * h * n / N) for n in range(N)] for h in range(HALF + 1)]


def lerp(a, b, t):
    return a + (b - a) * t


def smoothstep(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3.0 - 2.0 * t)


def log_sweep(a, b, t):
    """a..b with equal ratios per step (cutoffs and harmonic numbers)."""
    return a * (b / a) ** t


def steps(count):
    """count parameter values spread evenly over 0..1."""
    return [i / (count - 1) if count > 1 else 0.0 for i in range(count)]


def _accumulate(wave, coefficient, row):
    if coefficient:
        return [w + coefficient * r for w, r in zip(wave, row)]
    return wave


def odd_wave(amps):
    """Point-symmetric wave from harmonic amplitudes; amps[h] for h = 1..len-1."""
    wave = [0.0] * N
    for h in range(1, min(len(amps), HALF + 1)):
        wave = _accumulate(wave, amps[h], ODD_BASIS[h])
    return wave


def full_wave(amps, phases=None):
    """Wave of harmonic amplitudes amps[h] with sine phases phases[h] (radians)."""
    wave = [0.0] * N
    for h in range(1, min(len(amps), HALF)):
        a = amps[h]
        if not a:
            continue
        p = phases[h] if phases else 0.0
        wave = _accumulate(wave, a * math.cos(p), SIN_BASIS[h])
        wave = _accumulate(wave, a * math.sin(p), COS_BASIS[h])
    return wave


def spectrum(shape, top=MAX_HARMONIC):
    """List amps[0..top] with amps[h] = shape(h) for h >= 1."""
    return [0.0] + [shape(h) for h in range(1, top + 1)]


# --- Source spectra -------------------------------------------------------

def saw_amp(h):
    return 1.0 / h


def square_amp(h):
    return 1.0 / h if h % 2 else 0.0


def triangle_amp(h):
    """Triangle in the point-symmetric basis (peaks a quarter cycle in)."""
    if h % 2 == 0:
        return 0.0
    return (1.0 if (h // 2) % 2 == 0 else -1.0) / (h * h)


# --- Filter magnitudes on harmonic numbers --------------------------------

def lowpass2(h, cutoff, q):
    r = h / cutoff
    return 1.0 / math.sqrt((1.0 - r * r) ** 2 + (r / q) ** 2)


def highpass2(h, cutoff, q):
    r = h / cutoff
    return r * r / math.sqrt((1.0 - r * r) ** 2 + (r / q) ** 2)


def bandpass2(h, centre, q):
    r = h / centre
    return (r / q) / math.sqrt((1.0 - r * r) ** 2 + (r / q) ** 2)


def lowpass1(h, cutoff):
    return 1.0 / math.sqrt(1.0 + (h / cutoff) ** 2)


def peak(h, centre, width):
    """Bell-shaped bump on a log-harmonic axis; width in octaves."""
    d = math.log2(h / centre) / width
    return math.exp(-0.5 * d * d)


def complex_lowpass2(h, cutoff, q):
    """Complex response of a resonant low-pass (for full waves with phase)."""
    r = h / cutoff
    return 1.0 / complex(1.0 - r * r, r / q)


# --- Time domain -----------------------------------------------------------

def sampled(func, oversample=8):
    """Wave of func(phase) with phase 0..1, each sample the mean over its
    interval: edges fall between samples smoothly as parameters move."""
    wave = []
    for n in range(N):
        total = 0.0
        for k in range(oversample):
            total += func((n + (k + 0.5) / oversample) / N)
        wave.append(total / oversample)
    return wave


def sampled_odd(func, oversample=8):
    """Like sampled, for a func with func(1 - phase) == -func(phase); the
    result is made exactly point-symmetric as key waves require."""
    wave = sampled(func, oversample)
    return [(wave[n] - wave[N - 1 - n]) * 0.5 for n in range(N)]


def remove_dc(wave):
    mean = sum(wave) / len(wave)
    return [w - mean for w in wave]


def hard_clip(x, limit=1.0):
    return max(-limit, min(limit, x))


def fold(x):
    """Triangle wavefolder: reflects x back into -1..1."""
    x = (x + 1.0) % 4.0
    if x < 0:
        x += 4.0
    return x - 1.0 if x <= 2.0 else 3.0 - x


class Lcg:
    """Small fixed generator so that the data never depends on a library's
    random module."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def signed(self):
        return 2.0 * self.next() - 1.0


# --- Normalising and quantising --------------------------------------------

def scale_to_peak(wave, peak_level):
    top = max(abs(w) for w in wave)
    if top == 0:
        return list(wave)
    return [w * peak_level / top for w in wave]


def quantise_key(wave, peak_level=120.0):
    """64 unsigned bytes of the first half of a point-symmetric wave."""
    wave = scale_to_peak(wave, peak_level)
    return [128 + int(round(wave[n])) for n in range(HALF)]


def quantise_zero_sum(wave, peak_level):
    """Signed integers at the given peak whose sum is exactly zero: rounding
    is corrected on the samples that were rounded furthest."""
    wave = scale_to_peak(remove_dc(wave), peak_level)
    values = [int(round(w)) for w in wave]
    excess = sum(values)
    if excess:
        step = -1 if excess > 0 else 1
        # Samples whose rounding moved them most in the direction of the excess.
        order = sorted(range(N), key=lambda n: (step * (wave[n] - values[n]), n), reverse=True)
        for n in order[:abs(excess)]:
            values[n] += step
    return values


def quantise_full(wave, peak_level=120.0):
    """128 unsigned bytes (128 = zero line), no offset."""
    return [128 + v for v in quantise_zero_sum(wave, peak_level)]


def quantise_signed(wave, peak_level=120.0):
    """128 signed bytes, no offset."""
    return quantise_zero_sum(wave, peak_level)


def complex_wave(coeffs):
    """Full wave from complex harmonic coefficients: c sin-phase at angle 0,
    so c = a e^(i p) gives a sin(x + p)."""
    wave = [0.0] * N
    for h in range(1, min(len(coeffs), HALF)):
        c = coeffs[h]
        if c:
            wave = _accumulate(wave, c.real, SIN_BASIS[h])
            wave = _accumulate(wave, c.imag, COS_BASIS[h])
    return wave


# --- Measuring what is heard -------------------------------------------------

# Loudness every levelled wave aims at: RMS of its band-limited harmonics
# 1..63 relative to a full-scale byte of 128.
LOUDNESS_DB = -6.0
TOP_HARMONIC = 63


def fft(values):
    """Iterative radix-2 transform of a list whose length is a power of two."""
    n = len(values)
    out = [complex(v) for v in values]
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            out[i], out[j] = out[j], out[i]
    size = 2
    while size <= n:
        step = complex(math.cos(TWO_PI / size), -math.sin(TWO_PI / size))
        for start in range(0, n, size):
            w = 1.0
            for k in range(size // 2):
                a = out[start + k]
                b = out[start + k + size // 2] * w
                out[start + k] = a + b
                out[start + k + size // 2] = a - b
                w *= step
        size *= 2
    return out


def harmonic_amps(wave):
    """Complex amplitudes of harmonics 0..63 of a 128-sample wave (index 0
    unused), in the wave's own units."""
    spectrum = fft(wave)
    return [0j] + [2.0 * spectrum[h] / N for h in range(1, TOP_HARMONIC + 1)]


def band_rms(wave):
    """RMS of harmonics 1..63: what the band-limited wave set keeps."""
    return math.sqrt(sum(abs(c) ** 2 for c in harmonic_amps(wave)[1:]) / 2.0)


# Harmonics this far below the strongest one do not count towards brightness:
# the rounding of stored bytes leaves a floor of about -55 dB on every
# harmonic, which would otherwise lift a sine's centroid.
CENTROID_FLOOR = 10.0 ** (-50.0 / 20.0)


def centroid(mags):
    """Magnitude-weighted mean harmonic number of mags[1..]."""
    top = max(mags[1:])
    kept = [(h, m) for h, m in enumerate(mags) if h >= 1 and m >= CENTROID_FLOOR * top]
    total = sum(m for _, m in kept)
    return sum(h * m for h, m in kept) / total if total > 0 else 1.0


def log_centroid(wave):
    """Brightness: log2 of the spectral centroid, in harmonics."""
    return math.log2(centroid([abs(c) for c in harmonic_amps(wave)]))


def loudness_peak(wave, target_db=LOUDNESS_DB, low=96.0, high=127.0):
    """The peak level (in bytes) at which the wave's band-limited RMS meets
    the target, kept inside the byte range that the data allows."""
    peak = max(abs(w - sum(wave) / len(wave)) for w in wave)
    rms = band_rms(wave)
    if rms <= 0 or peak <= 0:
        return high
    wanted = 128.0 * 10.0 ** (target_db / 20.0) * peak / rms
    return min(high, max(low, wanted))


def _shape_change(a, b):
    """Distance between two waves, each taken at unit RMS."""
    ra = math.sqrt(sum(x * x for x in a) / len(a)) or 1.0
    rb = math.sqrt(sum(x * x for x in b) / len(b)) or 1.0
    return math.sqrt(sum((x / ra - y / rb) ** 2 for x, y in zip(a, b)) / len(a))


def perceptual_steps(design, count, dense=97, shape_share=0.25, even_share=0.25):
    """count parameter values over 0..1 spaced by what is heard: equal moves
    of brightness (log centroid) between neighbours, with shares given to the
    change of the wave itself and to the design's own parameter, so that a
    stretch where brightness holds still (or wanders) still moves in small
    steps."""
    # Denser towards both ends, where a sweep often starts or ends fast.
    grid = [0.5 - 0.5 * math.cos(math.pi * x) for x in steps(dense)]
    waves = [design(t) for t in grid]
    octaves = [log_centroid(w) for w in waves]
    bright = [abs(b - a) for a, b in zip(octaves, octaves[1:])]
    shape = [_shape_change(a, b) for a, b in zip(waves, waves[1:])]
    total_bright, total_shape = sum(bright), sum(shape)
    if total_bright <= 1e-9 or total_shape <= 1e-9:
        return steps(count)
    path = [0.0]
    for b, s in zip(bright, shape):
        path.append(path[-1] + (1.0 - shape_share - even_share) * b / total_bright
                    + shape_share * s / total_shape + even_share / (dense - 1))
    values = []
    for target in steps(count):
        k = 0
        while k < dense - 2 and path[k + 1] < target:
            k += 1
        span = path[k + 1] - path[k]
        f = (target - path[k]) / span if span > 0 else 0.0
        values.append(min(1.0, max(0.0, grid[k] + f * (grid[k + 1] - grid[k]))))
    return values


def top_rolloff(h, start=24.0, floor=0.12):
    """Gentle fade of the top of the band: 1 up to `start`, falling on a
    raised cosine to `floor` at harmonic 63. Keeps the oscillator's
    interpolation images of bright waves far down."""
    if h <= start:
        return 1.0
    x = min(1.0, (h - start) / (TOP_HARMONIC - start))
    return floor + (1.0 - floor) * 0.5 * (1.0 + math.cos(math.pi * x))


def spread_phases(seed, count=64):
    """One fixed set of phases for a whole table: the harmonics no longer add
    up to an impulse, and neighbouring waves still never cancel."""
    rng = Lcg(seed)
    return [0.0] + [TWO_PI * rng.next() for _ in range(count - 1)]


def with_fundamental(wave, level):
    """Adds a sine fundamental of the given level in one fixed phase for a
    whole table: the pitch stays put where a sweep passes an exact harmonic
    ratio, and neighbouring waves stay close."""
    return [v + level * math.sin(TWO_PI * n / N) for n, v in enumerate(wave)]
