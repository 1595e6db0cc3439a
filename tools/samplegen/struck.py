"""Struck things: bars, plates, bells and drums as sums of decaying modes
(ratios to the root key, level, decay time), started by a mallet or stick
modelled as a short filtered noise click."""
import math

import dsp


def click(lay, noise, hz, seconds, level, q=0.8):
    """A stick's contact: band-passed noise dying in `seconds`."""
    n = min(lay.length, int(8 * seconds * lay.rate))
    raw = [noise.uniform() * math.exp(-i / (seconds * lay.rate)) for i in range(n)]
    shaped = dsp.run(dsp.biquad("bandpass", hz, q, lay.rate), raw)
    return [level * x for x in shaped] + [0.0] * (lay.length - n)


def soften(xs, lay, seconds):
    """A mallet's rise: the first `seconds` come in on a half cosine."""
    n = int(seconds * lay.rate)
    for i in range(min(n, len(xs))):
        xs[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)
    return xs


def modal(lay, modes, noise, click_hz, click_s, click_level, mallet_s=0.0005):
    rings = dsp.ringing(lay.rate, lay.length, [(r * lay.hz, a, d) for r, a, d in modes])
    return soften(dsp.mix(rings, click(lay, noise, click_hz, click_s, click_level)), lay, mallet_s)


def gliding(lay, modes, depth, glide_s, mallet_s=0.001):
    """Modes whose pitch starts `depth` above and falls back in `glide_s`:
    a slack skin or a beater's first push."""
    out = [0.0] * lay.length
    for ratio, amp, decay in modes:
        phase = 0.0
        base = ratio * lay.hz / lay.rate
        for n in range(lay.length):
            t = n / lay.rate
            phase += base * (1.0 + depth * math.exp(-t / glide_s))
            out[n] += amp * math.exp(-t / decay) * math.sin(dsp.TWO_PI * phase)
    return soften(out, lay, mallet_s)


def glass_strike(lay, noise):
    modes = [(1.0, 1.0, 1.3), (1.0025, 0.35, 1.5), (2.32, 0.5, 0.7), (4.25, 0.32, 0.36), (6.63, 0.18, 0.2),
             (9.38, 0.09, 0.12)]
    return modal(lay, modes, noise, 5200, 0.002, 0.8)


def wood_block(lay, noise):
    modes = [(1.0, 1.0, 0.075), (2.61, 0.5, 0.04), (4.3, 0.22, 0.022), (6.9, 0.1, 0.012)]
    return modal(lay, modes, noise, 2600, 0.0015, 1.6, 0.0003)


def steel_pan(lay, noise):
    modes = [(1.0, 1.0, 0.9), (1.0035, 0.45, 0.85), (2.0, 0.6, 0.55), (3.0, 0.3, 0.38), (4.02, 0.12, 0.24),
             (5.1, 0.05, 0.14)]
    return modal(lay, modes, noise, 1500, 0.003, 0.5, 0.0015)


def anvil_ping(lay, noise):
    modes = [(1.0, 1.0, 1.2), (1.0015, 0.5, 1.1), (2.08, 0.6, 0.9), (3.55, 0.5, 0.6), (5.3, 0.35, 0.4),
             (7.9, 0.22, 0.25), (10.6, 0.12, 0.15)]
    return modal(lay, modes, noise, 6000, 0.0012, 1.2, 0.0002)


def chime_tap(lay, noise):
    modes = [(1.0, 1.0, 1.6), (1.002, 0.3, 1.5), (2.756, 0.55, 0.75), (5.404, 0.3, 0.35), (8.933, 0.14, 0.18)]
    return modal(lay, modes, noise, 7000, 0.001, 0.6, 0.0003)


def tower_bell(lay, noise):
    # hum, prime, tierce (minor third), quint, nominal and the partials above
    modes = [(0.5, 0.55, 3.0), (0.5012, 0.3, 2.8), (1.0, 0.7, 2.2), (1.19, 0.65, 1.6), (1.5, 0.3, 1.2),
             (2.0, 1.0, 1.3), (2.004, 0.4, 1.2), (2.51, 0.38, 0.8), (2.66, 0.32, 0.7), (3.01, 0.28, 0.6),
             (4.1, 0.18, 0.35), (5.4, 0.1, 0.24), (6.8, 0.06, 0.15)]
    return modal(lay, modes, noise, 1400, 0.004, 0.7, 0.0008)


def marimba_bar(lay, noise):
    modes = [(1.0, 1.0, 0.55), (3.99, 0.3, 0.13), (9.2, 0.07, 0.04)]
    return modal(lay, modes, noise, 900, 0.003, 0.25, 0.003)


def tine_knock(lay, noise):
    modes = [(1.0, 1.0, 1.3), (2.0, 0.22, 0.45), (3.0, 0.06, 0.25), (6.95, 0.3, 0.05), (14.8, 0.1, 0.02)]
    return modal(lay, modes, noise, 1800, 0.005, 0.45, 0.001)


def rim_click(lay, noise):
    modes = [(1.0, 0.45, 0.05), (5.2, 1.0, 0.022), (7.9, 0.6, 0.013), (12.1, 0.35, 0.008)]
    return modal(lay, modes, noise, 3200, 0.0025, 1.4, 0.0002)


def hat_tick(lay, noise):
    hiss = click(lay, noise, 8500, 0.03, 1.0, 0.6)
    metal = dsp.ringing(lay.rate, lay.length, [(5600, 0.25, 0.04), (7350, 0.22, 0.035), (8900, 0.2, 0.03),
                                                (10300, 0.18, 0.03), (11650, 0.15, 0.025)])
    return soften(dsp.mix(hiss, metal), lay, 0.0002)


def snare_crack(lay, noise):
    skin = dsp.ringing(lay.rate, lay.length, [(r * lay.hz, a, d) for r, a, d in
                                               [(1.0, 0.8, 0.12), (1.59, 0.5, 0.08), (2.14, 0.35, 0.06),
                                                (2.65, 0.2, 0.05)]])
    wires = [x * math.exp(-n / (0.14 * lay.rate)) for n, x in enumerate(noise.block(lay.length))]
    wires = dsp.chain(wires, [("highpass", 1800, 0.7), ("lowpass", 9000, 0.7)], lay.rate)
    crack = click(lay, noise, 4000, 0.001, 2.0, 0.5)
    return soften(dsp.mix(skin, [0.9 * w for w in wires], crack), lay, 0.0003)


def kick_thump(lay, noise):
    body = gliding(lay, [(1.0, 1.0, 0.32), (2.0, 0.08, 0.08)], 1.4, 0.028, 0.0008)
    beater = click(lay, noise, 3000, 0.002, 0.6, 0.7)
    return dsp.mix(body, beater)


def tom_skin(lay, noise):
    modes = [(1.0, 1.0, 0.45), (1.59, 0.45, 0.25), (2.14, 0.3, 0.18), (2.30, 0.22, 0.15), (2.65, 0.18, 0.12),
             (2.92, 0.12, 0.1)]
    return dsp.mix(gliding(lay, modes, 0.14, 0.07), click(lay, noise, 2200, 0.002, 0.5))


def bass_knock(lay, noise):
    body = gliding(lay, [(1.0, 1.0, 0.2), (2.3, 0.25, 0.04)], 0.5, 0.02, 0.001)
    wood = dsp.ringing(lay.rate, lay.length, [(480, 0.35, 0.03), (1130, 0.15, 0.015)])
    return dsp.mix(body, wood, click(lay, noise, 900, 0.006, 0.6, 1.2))


def sub_thud(lay, noise):
    body = gliding(lay, [(1.0, 1.0, 0.5), (2.0, 0.1, 0.2)], 0.45, 0.05, 0.004)
    thud = dsp.chain([x * math.exp(-n / (0.02 * lay.rate)) for n, x in enumerate(noise.block(lay.length))],
                     [("lowpass", 220, 0.7)], lay.rate)
    return dsp.mix(body, [1.5 * x for x in thud])


def bowl_strike(lay, noise):
    """A singing bowl: a strike that settles into a steady, beating ring."""
    modes = [(1.0, 1.0, 0.7, 0.35), (1.0 + 1.0 / lay.cycles, 0.6, 0.8, 0.3), (2.71, 0.5, 0.4, 0.12),
             (5.2, 0.3, 0.2, 0.04), (8.5, 0.15, 0.1, 0.0)]
    layers = [dsp.partial(lay, r, a, d, 0.001, s) for r, a, d, s in modes]
    strike = click(lay, noise, 3000, 0.002, 0.5)
    return dsp.mix(strike, *layers)
