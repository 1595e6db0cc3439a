"""Electronic one-shots and toys: blips, a filter zap, a spring's boing and
a bubble, each an oscillator whose pitch and level follow short curves."""
import math

import dsp
import struck


def glide_tone(lay, pitch_of, level_of, harmonics):
    """Harmonics (number, level) of a tone whose frequency ratio to the root
    is pitch_of(t) and whose level is level_of(t)."""
    out = []
    phase = 0.0
    for n in range(lay.length):
        t = n / lay.rate
        f = lay.hz * pitch_of(t)
        phase += f / lay.rate
        s = sum(a * math.sin(dsp.TWO_PI * h * phase) for h, a in harmonics if h * f < dsp.HIGHEST_PARTIAL * lay.rate)
        out.append(level_of(t) * s)
    return out


SQUARE = [(h, 1.0 / h) for h in range(1, 30, 2)]


def synth_blip(lay, noise):
    return glide_tone(lay, lambda t: 1.0 + 1.0 * math.exp(-t / 0.006),
                      lambda t: min(1.0, t / 0.001) * math.exp(-t / 0.05), SQUARE)


def blip_step(lay, noise):
    return glide_tone(lay, lambda t: 1.0 if t < 0.03 else 2.0,
                      lambda t: min(1.0, t / 0.001) * (1.0 if t < 0.03 else math.exp(-(t - 0.03) / 0.04)),
                      [(h, 1.0 / h) for h in range(1, 12, 2)])


def tick_step(lay, noise):
    tone = glide_tone(lay, lambda t: 1.0, lambda t: min(1.0, t / 0.0005) * math.exp(-t / 0.018),
                      [(1, 1.0), (2, 0.4), (3, 0.2)])
    return dsp.mix(tone, struck.click(lay, noise, 5000, 0.0008, 1.5, 0.6))


def filter_zap(lay, noise):
    """A saw through a resonant low-pass sweeping down from 9 kHz, the
    pitch falling a little with it."""
    out = []
    phase = 0.0
    limit = dsp.HIGHEST_PARTIAL * lay.rate
    for n in range(lay.length):
        t = n / lay.rate
        cutoff = 120.0 + 9000.0 * math.exp(-t / 0.06)
        f = lay.hz * (1.0 + 0.5 * math.exp(-t / 0.03))
        phase += f / lay.rate
        s = 0.0
        h = 1
        while h * f < limit and h * f < 4.0 * cutoff:
            r = h * f / cutoff
            s += math.sin(dsp.TWO_PI * h * phase) / (h * math.sqrt((1.0 - r * r) ** 2 + (r / 6.0) ** 2))
            h += 1
        out.append(min(1.0, t / 0.001) * math.exp(-t / 0.15) * s)
    return out


def spring_boing(lay, noise):
    tone = glide_tone(lay, lambda t: 1.0 + 0.18 * math.sin(dsp.TWO_PI * 7.0 * t) * math.exp(-t / 0.3),
                      lambda t: min(1.0, t / 0.002) * math.exp(-t / 0.45), [(1, 1.0), (2, 0.35), (3, 0.15)])
    chirps = [0.0] * lay.length
    for k in range(10):
        start = int(k * 0.055 * lay.rate)
        level = 0.5 * math.exp(-k / 3.0)
        phase = 0.0
        for i in range(int(0.04 * lay.rate)):
            if start + i >= lay.length:
                break
            u = i / (0.04 * lay.rate)
            phase += (4000.0 * (300.0 / 4000.0) ** u) / lay.rate
            chirps[start + i] += level * math.sin(math.pi * u) * math.sin(dsp.TWO_PI * phase)
    return dsp.mix(tone, chirps)


def bubble_pop(lay, noise):
    def bubble(delay, size, level):
        return glide_tone(lay, lambda t: size * (1.0 + 0.7 * (1.0 - math.exp(-max(0.0, t - delay) / 0.03))),
                          lambda t: 0.0 if t < delay else level * min(1.0, (t - delay) / 0.001)
                          * math.exp(-(t - delay) / 0.035), [(1, 1.0)])
    return dsp.mix(bubble(0.0, 1.0, 1.0), bubble(0.07, 1.5, 0.45), struck.click(lay, noise, 1800, 0.0008, 0.4))
