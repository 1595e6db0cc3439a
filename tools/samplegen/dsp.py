"""Signal building blocks shared by the sample recipes: a seeded noise
source, biquad filters (also run around a loop, so that filtered noise repeats
seamlessly), band-limited single-cycle tables, decaying partials and the
layout of a sample (rate, length, loop, the phase of its fundamental)."""
import math
import zlib

TWO_PI = 2.0 * math.pi
TABLE_SIZE = 4096
ONE_SHOT_RATE = 32000
LOOP_RATE = 22050
# Env1>Waves moves a preset's loop window up to 8 x 128 samples forward; the
# sustain carries on past the loop end so that a moved window stays inside it.
MAX_WINDOW_SHIFT = 1024
SHIFT_ROOM = MAX_WINDOW_SHIFT + 64
HIGHEST_PARTIAL = 0.45  # of the sample rate: partials above are left out
RING_FLOOR = 11.5  # decay times after which a mode (then below -100 dB) stops


def key_hz(key):
    return 440.0 * 2.0 ** ((key - 69) / 12.0)


class Noise:
    """xorshift32: the same numbers on every machine and Python version."""

    def __init__(self, name, salt=0):
        self.state = (zlib.crc32(name.encode("utf-8")) ^ (salt * 0x9E3779B1)) & 0xFFFFFFFF or 1

    def uniform(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483648.0 - 1.0

    def block(self, n):
        return [self.uniform() for _ in range(n)]


class Layout:
    """Rate and length of one sample. A looping sample gets a rate at which
    its loop holds a whole number of cycles of the root key, so every
    partial that repeats within the loop length repeats seamlessly."""

    def __init__(self, root, loop, seconds=1.0, pitched=True):
        self.root = root
        self.loop = loop
        self.hz = key_hz(root)
        if loop:
            start, end = loop
            self.span = end - start
            self.cycles = max(1, round(self.span * self.hz / LOOP_RATE))
            self.rate = round(self.span * self.hz / self.cycles) if pitched else LOOP_RATE
            self.hold_at = start
            self.length = end + SHIFT_ROOM
        else:
            self.span = 0
            self.rate = ONE_SHOT_RATE
            self.hold_at = None
            self.length = int(seconds * self.rate)

    def time(self, n):
        """Seconds at sample n; a looping sample's envelopes stop at its loop start."""
        if self.hold_at is not None and n > self.hold_at:
            n = self.hold_at
        return n / self.rate

    def times(self):
        return [self.time(n) for n in range(self.length)]

    def per_loop(self, ratio):
        """Cycles per loop of a partial at `ratio` times the root (whole)."""
        return max(1, round(ratio * self.cycles))

    def phases(self, ratio):
        """Phase in cycles of a partial at `ratio` times the root, per sample."""
        if self.loop:
            q, span = self.per_loop(ratio), self.span
            return [(q * n % span) / span for n in range(self.length)]
        step = ratio * self.hz / self.rate
        return [(step * n) % 1.0 for n in range(self.length)]

    def lfo(self, hz, n):
        """A slow sine that repeats within the loop: phase in radians at n."""
        if self.loop:
            q = max(1, round(hz * self.span / self.rate))
            return TWO_PI * (q * n % self.span) / self.span
        return TWO_PI * hz * n / self.rate


# --- filters -------------------------------------------------------------

def biquad(kind, hz, q, rate):
    """Biquad coefficients (b0, b1, b2, a1, a2) from the bilinear transform
    of the analog prototypes, normalised."""
    w = TWO_PI * min(hz, 0.49 * rate) / rate
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lowpass":
        b = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2)
    elif kind == "highpass":
        b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
    elif kind == "bandpass":  # 0 dB at the centre
        b = (alpha, 0.0, -alpha)
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    return (b[0] / a0, b[1] / a0, b[2] / a0, a1 / a0, a2 / a0)


def run(coeffs, xs, passes=1):
    """Direct form I. With passes > 1 the input is treated as a loop and the
    last pass returned: the output then repeats seamlessly too."""
    b0, b1, b2, a1, a2 = coeffs
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for _ in range(passes):
        out = []
        append = out.append
        for x in xs:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            append(y)
    return out


def chain(xs, filters, rate, passes=1):
    for kind, hz, q in filters:
        xs = run(biquad(kind, hz, q, rate), xs, passes)
    return xs


def swept_bandpass(xs, centres, q, rate, passes=1, every=16):
    """A band-pass whose centre (Hz per sample in `centres`) moves."""
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for _ in range(passes):
        out = []
        for n, x in enumerate(xs):
            if n % every == 0:
                b0, _, b2, a1, a2 = biquad("bandpass", centres[n], q, rate)
            y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out.append(y)
    return out


def looped_noise(noise, lay, filters=(), passes=3):
    """Filtered noise that repeats every loop length, laid over the sample."""
    if not lay.loop:
        return chain(noise.block(lay.length), filters, lay.rate)
    cycle = chain(noise.block(lay.span), filters, lay.rate, passes)
    return [cycle[n % lay.span] for n in range(lay.length)]


# --- tones ---------------------------------------------------------------

def table(amps, phase_of=lambda h: 0.0):
    """One cycle holding harmonic h (1-based) at amps[h - 1]."""
    t = [0.0] * TABLE_SIZE
    for h, a in enumerate(amps, start=1):
        if a == 0.0:
            continue
        p = phase_of(h)
        w = TWO_PI * h / TABLE_SIZE
        for i in range(TABLE_SIZE):
            t[i] += a * math.sin(w * i + p)
    return t


def harmonic_count(lay, ratio=1.0, spread=1.0):
    return max(1, int(HIGHEST_PARTIAL * lay.rate / (lay.hz * ratio * spread)))


def read(tab, phase):
    x = (phase % 1.0) * TABLE_SIZE
    i = int(x)
    f = x - i
    a = tab[i]
    return a + (tab[(i + 1) % TABLE_SIZE] - a) * f


def morph(tables, weights_at, phases):
    """Reads several tables at the same phases and mixes them by
    weights_at(n), a list with one weight per table."""
    out = []
    for n, p in enumerate(phases):
        w = weights_at(n)
        out.append(sum(wk * read(t, p) for wk, t in zip(w, tables) if wk))
    return out


def partial(lay, ratio, amp, decay, attack=0.0005, sustain=0.0, phase=0.0):
    """A sine at ratio x root: amplitude rising over `attack` seconds, then
    falling by 1/e every `decay` seconds towards `sustain`."""
    out = []
    phases = lay.phases(ratio)
    for n in range(lay.length):
        t = lay.time(n)
        env = sustain + (1.0 - sustain) * math.exp(-t / decay)
        if t < attack:
            env *= 0.5 - 0.5 * math.cos(math.pi * t / attack)
        out.append(amp * env * math.sin(TWO_PI * phases[n] + phase))
    return out


def ringing(rate, length, modes):
    """Decaying sines (hz, amp, decay seconds) by rotation: modal strikes."""
    out = [0.0] * length
    for hz, amp, decay in modes:
        if hz >= HIGHEST_PARTIAL * rate:
            continue
        r = math.exp(-1.0 / (decay * rate))
        c, s = r * math.cos(TWO_PI * hz / rate), r * math.sin(TWO_PI * hz / rate)
        re, im = 0.0, amp
        for n in range(min(length, int(RING_FLOOR * decay * rate))):
            out[n] += im
            re, im = re * c - im * s, re * s + im * c
    return out


# --- envelopes and mixing ------------------------------------------------

def mix(*layers):
    return [sum(v) for v in zip(*layers)]


def scale(xs, gains):
    return [x * g for x, g in zip(xs, gains)]


def envelope(lay, attack, decay=None, sustain=1.0):
    """Raised-cosine rise, then an exponential fall towards `sustain`."""
    out = []
    for n in range(lay.length):
        t = lay.time(n)
        if t < attack:
            out.append(0.5 - 0.5 * math.cos(math.pi * t / attack))
        elif decay:
            out.append(sustain + (1.0 - sustain) * math.exp(-(t - attack) / decay))
        else:
            out.append(1.0)
    return out


def burst(lay, attack, decay):
    """A shape that rises and dies away completely before any loop starts."""
    out = []
    end = lay.hold_at if lay.hold_at is not None else lay.length
    for n in range(lay.length):
        t = n / lay.rate
        if n >= end:
            out.append(0.0)
        elif t < attack:
            out.append(0.5 - 0.5 * math.cos(math.pi * t / attack))
        else:
            out.append(math.exp(-(t - attack) / decay))
    if lay.hold_at is not None:  # fade to nothing over the last 10 ms
        fade = int(0.01 * lay.rate)
        for i in range(fade):
            n = end - fade + i
            if n >= 0:
                out[n] *= 1.0 - i / fade
    return out


def to_pcm(xs, lay, peak=0.89, loop_rms=None):
    """Scales to a peak (and, for loops, at most a loop RMS), fades a
    one-shot's last 5 ms and rounds to 16 bits."""
    top = max(abs(x) for x in xs) or 1.0
    gain = peak / top
    if lay.loop and loop_rms:
        start, end = lay.loop
        rms = math.sqrt(sum(x * x for x in xs[start:end]) / (end - start)) or 1.0
        gain = min(gain, loop_rms / rms)
    ys = [x * gain for x in xs]
    # a loop's sample ends past the reach of any moved loop window
    fade = SHIFT_ROOM - MAX_WINDOW_SHIFT if lay.loop else int(0.005 * lay.rate)
    for i in range(min(fade, len(ys))):
        ys[-1 - i] *= i / fade
    return [max(-32767, min(32767, int(round(32767.0 * y)))) for y in ys]
