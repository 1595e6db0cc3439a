"""Sustained pitched sounds that loop: bowed strings, brass, reeds, organs,
flutes, whistles and voices. Each is a harmonic spectrum that changes over
the attack (single-cycle tables crossfaded in time) and holds from the loop
start on, with vibrato whose rate repeats within the loop, and noise (bow,
breath) that repeats with the loop as well."""
import math
import os
import sys

import dsp
import struck

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wavegen"))
import formants  # noqa: E402


def spectrum(lay, level_of, spread=1.02):
    """Harmonic levels level_of(h, hz) up to the highest that fits the rate."""
    return [level_of(h, h * lay.hz) for h in range(1, dsp.harmonic_count(lay, spread=spread) + 1)]


def body(peaks, widths):
    return lambda hz: formants.formant_gain(hz, peaks, widths)


def voice(lay, keyframes, vibrato=0.0, vibrato_hz=5.3, vibrato_delay=0.25, scoop=0.0, scoop_s=0.05, bins=0):
    """keyframes: (seconds, harmonic levels), crossfaded in turn; `bins`
    detunes by whole cycles per loop so the detuned copy loops too."""
    tables = [dsp.table(levels) for _, levels in keyframes]
    times = [t for t, _ in keyframes]
    span, k = lay.span, lay.cycles + bins
    m = max(1, round(vibrato_hz * span / lay.rate))
    depth = vibrato * k / (dsp.TWO_PI * m)  # cycles
    tau = scoop_s * lay.rate
    phases = []
    for n in range(lay.length):
        t = lay.time(n)
        p = (k * n % span) / span
        if depth:
            p += depth * min(1.0, max(0.0, t / vibrato_delay - 1.0)) * math.sin(dsp.TWO_PI * (m * n % span) / span)
        if scoop:
            p -= scoop * (k / span) * tau * (1.0 - math.exp(-min(n, lay.hold_at) / tau))
        phases.append(p)

    def weights_at(n):
        t = lay.time(n)
        w = [0.0] * len(tables)
        if t >= times[-1]:
            w[-1] = 1.0
            return w
        for i in range(len(times) - 1):
            if times[i] <= t < times[i + 1]:
                f = (t - times[i]) / (times[i + 1] - times[i])
                w[i], w[i + 1] = 1.0 - f, f
                return w
        w[0] = 1.0
        return w

    return dsp.morph(tables, weights_at, phases)


def breath(lay, noise, filters, level, attack, decay=None, sustain=1.0):
    air = dsp.looped_noise(noise, lay, filters)
    return dsp.scale(air, [level * e for e in dsp.envelope(lay, attack, decay, sustain)])


def shaped(lay, tone, attack, decay=None, sustain=1.0):
    return dsp.scale(tone, dsp.envelope(lay, attack, decay, sustain))


def bowed(lay, noise, peaks, widths, attack, scrape):
    resonance = body(peaks, widths)
    soft = spectrum(lay, lambda h, hz: resonance(hz) / h ** 1.8)
    full = spectrum(lay, lambda h, hz: resonance(hz) / h)
    tone = shaped(lay, voice(lay, [(0.0, soft), (attack, full)], 0.006, 5.6, attack + 0.15), attack)
    top = max(abs(x) for x in tone) or 1.0
    hair = breath(lay, noise, [("bandpass", 2600, 0.7)], 0.12 * top, attack * 0.5)
    rosin = dsp.scale(dsp.looped_noise(noise, lay, [("bandpass", 1800, 1.2)]), dsp.burst(lay, 0.01, 0.09))
    return dsp.mix(tone, hair, [scrape * top * x for x in rosin])


def cello_swell(lay, noise):
    return bowed(lay, noise, (220, 480, 1050, 2600), (90, 160, 300, 600), 0.45, 0.6)


def violin_bow(lay, noise):
    return bowed(lay, noise, (290, 560, 2900, 4400), (90, 200, 900, 1200), 0.22, 0.8)


def bow_scrape(lay, noise):
    return bowed(lay, noise, (250, 520, 1400, 3000), (100, 200, 500, 900), 0.12, 3.0)


def brass(lay, soft_tilt, loud_tilt, attack, scoop, peak_hz):
    ring = body((peak_hz, 2.4 * peak_hz), (0.9 * peak_hz, 1.5 * peak_hz))
    tilts = (soft_tilt, loud_tilt, 0.5 * (soft_tilt + loud_tilt))
    levels = [spectrum(lay, lambda h, hz, a=a: ring(hz) / h ** a) for a in tilts]
    frames = [(0.0, levels[0]), (attack, levels[1]), (attack * 2.5, levels[2])]
    return shaped(lay, voice(lay, frames, 0.003, 5.0, 0.35, scoop, 0.04), attack)


def horn_swell(lay, noise):
    return dsp.mix(brass(lay, 3.0, 1.7, 0.4, 0.0, 500),
                   breath(lay, noise, [("bandpass", 900, 0.8)], 0.01, 0.3))


def brass_blat(lay, noise):
    tone = brass(lay, 1.2, 0.7, 0.03, 0.04, 1200)
    blat = dsp.scale(dsp.looped_noise(noise, lay, [("bandpass", 1500, 1.0)]), dsp.burst(lay, 0.005, 0.05))
    return dsp.mix(tone, [0.3 * x for x in blat])


def reed_buzz(lay, noise):
    ring = body((1500, 2800), (900, 900))
    odd = spectrum(lay, lambda h, hz: (1.0 if h % 2 else 0.3) * (0.3 + ring(hz)) / h)
    thin = spectrum(lay, lambda h, hz: (1.0 if h % 2 else 0.1) / h ** 2.2)
    tone = shaped(lay, voice(lay, [(0.0, thin), (0.07, odd)], 0.003, 5.2, 0.3), 0.05)
    return dsp.mix(tone, breath(lay, noise, [("bandpass", 2500, 1.0)], 0.04, 0.03, 0.08, 0.4))


def organ(lay, noise, drawbars, click_level, click_hz):
    levels = [0.0] * max(drawbars)
    for h, a in drawbars.items():
        levels[h - 1] = a
    levels = [a if (h + 1) * lay.hz < dsp.HIGHEST_PARTIAL * lay.rate else 0.0 for h, a in enumerate(levels)]
    tone = shaped(lay, voice(lay, [(0.0, levels)]), 0.004)
    contact = dsp.scale(noise.block(lay.length), dsp.burst(lay, 0.0003, 0.003))
    contact = dsp.run(dsp.biquad("bandpass", click_hz, 0.5, lay.rate), contact)
    return dsp.mix(tone, [click_level * x for x in contact])


def organ_click(lay, noise):
    return organ(lay, noise, {1: 1.0, 2: 0.7, 3: 0.45, 4: 0.4, 6: 0.2, 8: 0.25}, 2.0, 2000)


def key_click(lay, noise):
    return organ(lay, noise, {1: 1.0, 2: 0.8, 3: 0.8, 4: 0.5, 6: 0.4, 8: 0.45, 10: 0.2, 12: 0.25, 16: 0.2}, 3.5, 3500)


def flute_chiff(lay, noise):
    steady = spectrum(lay, lambda h, hz: (1.0, 0.28, 0.12, 0.05, 0.03)[h - 1] if h <= 5 else 0.0)
    over = spectrum(lay, lambda h, hz: (0.3, 1.0, 0.2, 0.1)[h - 1] if h <= 4 else 0.0)
    tone = shaped(lay, voice(lay, [(0.0, over), (0.05, over), (0.12, steady)], 0.005, 5.0, 0.3), 0.06)
    chiff = dsp.scale(dsp.looped_noise(noise, lay, [("bandpass", 2400, 0.9)]), dsp.burst(lay, 0.004, 0.03))
    air = breath(lay, noise, [("bandpass", 2 * lay.hz, 1.2), ("highpass", 500, 0.7)], 0.05, 0.03)
    return dsp.mix(tone, [0.5 * x for x in chiff], air)


def whistle_breath(lay, noise):
    tone = shaped(lay, voice(lay, [(0.0, [1.0, 0.04, 0.01])], 0.004, 5.5, 0.2), 0.09)
    near = breath(lay, noise, [("bandpass", lay.hz, 8.0)], 0.6, 0.03)
    hiss = breath(lay, noise, [("highpass", 2000, 0.7)], 0.05, 0.02, 0.15, 0.5)
    return dsp.mix(tone, near, hiss)


def breath_puff(lay, noise):
    puff = dsp.scale(dsp.looped_noise(noise, lay, [("lowpass", 1600, 0.7)]), dsp.burst(lay, 0.006, 0.06))
    air = breath(lay, noise, [("bandpass", 1300, 0.6)], 0.5, 0.02, 0.12, 0.55)
    tone = shaped(lay, voice(lay, [(0.0, [1.0, 0.3, 0.1])], 0.004, 4.8, 0.25), 0.08)
    return dsp.mix([1.5 * x for x in puff], air, [0.35 * x for x in tone])


def sung(lay, vowel, tilt=1.1, vibrato=0.008, bins=0, widths=(80.0, 100.0, 140.0)):
    peaks = formants.VOWELS[vowel] if isinstance(vowel, str) else vowel
    levels = spectrum(lay, lambda h, hz: formants.formant_gain(hz, peaks, widths) / h ** tilt, 1.03)
    top = max(levels)
    return voice(lay, [(0.0, [a / top for a in levels])], vibrato, 5.2 + 0.3 * bins, 0.3, bins=bins)


def vowel_ah(lay, noise):
    tone = shaped(lay, sung(lay, "A"), 0.12)
    return dsp.mix(tone, breath(lay, noise, [("bandpass", 1100, 1.5)], 0.03, 0.1))


def vowel_oo(lay, noise):
    tone = shaped(lay, sung(lay, "U", 1.3), 0.14)
    return dsp.mix(tone, breath(lay, noise, [("bandpass", 800, 1.5)], 0.02, 0.1))


def humming_mm(lay, noise):
    return shaped(lay, sung(lay, (250, 1900, 2700), 1.8, 0.006, widths=(60.0, 300.0, 400.0)), 0.1)


def choir_swell(lay, noise):
    ah_oh = formants.blend_formants(formants.VOWELS["A"], formants.VOWELS["O"], 0.4)
    voices = [sung(lay, ah_oh, 1.2, 0.007, bins) for bins in (-1, 0, 1, 2)]
    tone = shaped(lay, dsp.mix(*voices), 0.6)
    return dsp.mix(tone, breath(lay, noise, [("bandpass", 1000, 1.0)], 0.06, 0.5))


def glass_pad(lay, noise):
    rubbed = voice(lay, [(0.0, [1.0, 0.2, 0.08])], 0.002, 4.0, 0.5)
    shimmer = dsp.partial(lay, 2.32, 0.12, 1.0, 0.8, 1.0)
    sheen = dsp.partial(lay, 4.25, 0.05, 1.0, 1.0, 1.0)
    tremolo = [1.0 + 0.15 * math.sin(lay.lfo(3.0, n)) for n in range(lay.length)]
    return shaped(lay, dsp.scale(dsp.mix(rubbed, shimmer, sheen), tremolo), 0.5)


def saw_burst(lay, noise):
    def frame(cutoff):
        return spectrum(lay, lambda h, hz: 1.0 / (h * math.sqrt(1.0 + (hz / cutoff) ** 4)), 1.03)
    frames = [(0.0, frame(9000)), (0.04, frame(5000)), (0.1, frame(2800))]
    saws = [voice(lay, frames, 0.0, bins=b) for b in (-1, 0, 1)]
    return shaped(lay, dsp.mix([0.6 * x for x in saws[0]], saws[1], [0.6 * x for x in saws[2]]), 0.003)


def bowl_strike(lay, noise):
    return struck.bowl_strike(lay, noise)
