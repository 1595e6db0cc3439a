"""Noise-shaped sounds: air, whispers, wind, rain, radio static, rising
noise, and a metal scrape. Looping ones are built from noise that repeats
every loop length, through filters whose movements repeat with it."""
import math

import dsp


def whisper_sh(lay, noise):
    hush = dsp.looped_noise(noise, lay, [("bandpass", 2900, 1.1), ("highpass", 1400, 0.7)])
    edge = dsp.looped_noise(noise, lay, [("bandpass", 5200, 2.0)])
    flutter = [1.0 + 0.15 * math.sin(lay.lfo(3.5, n)) for n in range(lay.length)]
    return dsp.scale(dsp.mix(hush, [0.4 * x for x in edge]),
                     [f * e for f, e in zip(flutter, dsp.envelope(lay, 0.06))])


def air_hiss(lay, noise):
    hiss = dsp.looped_noise(noise, lay, [("highpass", 2500, 0.6), ("lowpass", 9000, 0.6)])
    body = dsp.looped_noise(noise, lay, [("bandpass", 1200, 0.5)])
    return dsp.scale(dsp.mix(hiss, [0.3 * x for x in body]), dsp.envelope(lay, 0.05))


def wind_gust(lay, noise):
    """Noise through a band-pass that wanders, over a rumble, arriving from
    nothing and swelling and easing within every loop."""
    span = lay.span
    centres = [550.0 * 2.0 ** (1.1 * math.sin(lay.lfo(0.7, n)) + 0.35 * math.sin(lay.lfo(1.9, n)))
               for n in range(span)]
    cycle = dsp.swept_bandpass(noise.block(span), centres, 2.2, lay.rate, passes=2)
    whistle = [cycle[n % span] for n in range(lay.length)]
    rumble = dsp.looped_noise(noise, lay, [("lowpass", 260, 0.7)])
    gusts = [0.7 + 0.3 * math.sin(lay.lfo(0.45, n)) for n in range(lay.length)]
    return dsp.scale(dsp.mix(whistle, [0.7 * x for x in rumble]),
                     [g * e for g, e in zip(gusts, dsp.envelope(lay, 0.45))])


def tin_rain(lay, noise):
    """Drops on a tin roof: short bright rings at random places in the loop
    (wrapping round it), over a light hiss."""
    span = lay.span
    cycle = [0.0] * span
    for _ in range(90):
        at = int((noise.uniform() + 1.0) * 0.5 * span) % span
        level = 0.3 + 0.7 * abs(noise.uniform())
        ring = dsp.ringing(lay.rate, int(0.06 * lay.rate),
                           [(2200 + 2600 * abs(noise.uniform()), level, 0.012),
                            (4800 + 3000 * abs(noise.uniform()), 0.5 * level, 0.007)])
        for i, x in enumerate(ring):
            cycle[(at + i) % span] += x
    drops = [cycle[n % span] for n in range(lay.length)]
    hiss = dsp.looped_noise(noise, lay, [("highpass", 3000, 0.7)])
    return dsp.scale(dsp.mix(drops, [0.08 * x for x in hiss]), dsp.envelope(lay, 0.15))


def radio_static(lay, noise):
    band = dsp.looped_noise(noise, lay, [("highpass", 350, 0.7), ("lowpass", 3200, 0.9)])
    crackle = [x if abs(x) > 0.992 else 0.0 for x in noise.block(lay.span)]
    crackle = dsp.chain(crackle, [("bandpass", 2500, 0.7)], lay.rate, passes=3)
    pops = [6.0 * crackle[n % lay.span] for n in range(lay.length)]
    whistle = [0.25 * math.sin(lay.lfo(1130, n) + 2.0 * math.sin(lay.lfo(0.8, n))) for n in range(lay.length)]
    fading = [0.75 + 0.25 * math.sin(lay.lfo(2.7, n)) for n in range(lay.length)]
    return dsp.scale(dsp.mix(band, pops, whistle), [f * e for f, e in zip(fading, dsp.envelope(lay, 0.01))])


def noise_rise(lay, noise):
    """Four noise bands an octave and a half apart, rising together through
    six octaves once per loop and fading in and out at the ends: a rise that
    never arrives."""
    span = lay.span
    out = [0.0] * lay.length
    for band in range(4):
        centres, weights = [], []
        for n in range(span):
            u = (n / span + band / 4.0) % 1.0
            centres.append(140.0 * 2.0 ** (6.0 * u))
            weights.append(math.sin(math.pi * u) ** 2)
        cycle = dsp.swept_bandpass(noise.block(span), centres, 3.0, lay.rate, passes=2)
        for n in range(lay.length):
            out[n] += cycle[n % span] * weights[n % span]
    return dsp.scale(out, dsp.envelope(lay, lay.hold_at / lay.rate))


def metal_scrape(lay, noise):
    """Stick-slip friction: a jittery pulse train of noise bursts exciting
    the resonances of a metal sheet."""
    pulses = [0.0] * lay.length
    at = 0.0
    while at < lay.length:
        rate_hz = 55.0 + 35.0 * math.sin(dsp.TWO_PI * 1.3 * at / lay.rate) + 10.0 * noise.uniform()
        start = int(at)
        for i in range(24):
            if start + i < lay.length:
                pulses[start + i] += noise.uniform() * (1.0 - i / 24.0)
        at += lay.rate / rate_hz
    sheet = [0.0] * lay.length
    for hz in (720, 1240, 2170, 3380, 4930, 7080):
        rung = dsp.run(dsp.biquad("bandpass", hz, 25.0, lay.rate), pulses)
        sheet = [a + b for a, b in zip(sheet, rung)]
    grit = dsp.chain(noise.block(lay.length), [("highpass", 3000, 0.7)], lay.rate)
    shape = [min(1.0, n / (0.05 * lay.rate)) * (1.0 if n < 0.6 * lay.rate else
                                                 math.exp(-(n - 0.6 * lay.rate) / (0.12 * lay.rate)))
             for n in range(lay.length)]
    return dsp.scale(dsp.mix([3.0 * x for x in sheet], [0.08 * x for x in grit], [0.3 * x for x in pulses]), shape)
