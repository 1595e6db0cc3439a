"""Plucked and hammered strings as sums of decaying partials: the pluck or
hammer position shapes the spectrum, higher partials die sooner, stiff
strings stretch their partials, and doubled strings beat."""
import math

import dsp
import struck


def string(lay, position, decay, damping, stiffness=0.0, tilt=1.0, strings=(1.0,), limit=60):
    """Partial h: level |sin(pi h position)| / h^tilt, decay / (1 + damping h^2),
    at h sqrt(1 + stiffness h^2) times the root."""
    modes = []
    for h in range(1, limit + 1):
        ratio = h * math.sqrt(1.0 + stiffness * h * h)
        level = abs(math.sin(math.pi * h * position)) / h ** tilt
        for detune in strings:
            modes.append((ratio * detune * lay.hz, level / len(strings), decay / (1.0 + damping * h * h)))
    return dsp.ringing(lay.rate, lay.length, modes)


def nylon_pick(lay, noise):
    body = string(lay, 0.18, 1.6, 0.02)
    return struck.soften(dsp.mix(body, struck.click(lay, noise, 1800, 0.002, 0.15)), lay, 0.001)


def steel_pick(lay, noise):
    body = string(lay, 0.12, 2.0, 0.006, 0.00008, strings=(1.0, 1.0012))
    return struck.soften(dsp.mix(body, struck.click(lay, noise, 4200, 0.0015, 0.25)), lay, 0.0004)


def harp_pluck(lay, noise):
    body = string(lay, 0.3, 1.8, 0.015, tilt=1.1)
    return struck.soften(dsp.mix(body, struck.click(lay, noise, 1200, 0.003, 0.08)), lay, 0.002)


def thumb_slap(lay, noise):
    body = string(lay, 0.08, 0.9, 0.05, 0.0001, tilt=0.9)
    fret = struck.click(lay, noise, 2500, 0.005, 0.5, 1.2)
    clank = dsp.ringing(lay.rate, lay.length, [(1830, 0.12, 0.03)])
    return struck.soften(dsp.mix(body, fret, clank), lay, 0.0003)


def finger_pop(lay, noise):
    body = string(lay, 0.1, 0.8, 0.03, 0.0001, tilt=0.8)
    snap = struck.click(lay, noise, 3200, 0.003, 0.5, 1.0)
    return struck.soften(dsp.mix(body, snap), lay, 0.0002)


def clavier_snap(lay, noise):
    body = string(lay, 0.04, 0.7, 0.01, tilt=0.85)
    snap = struck.click(lay, noise, 3500, 0.0015, 0.35, 1.0)
    return struck.soften(dsp.mix(body, snap), lay, 0.0002)


def hammer_felt(lay, noise):
    body = string(lay, 0.12, 1.4, 0.02, 0.0003, tilt=1.5, strings=(1.0, 1.0008), limit=24)
    thump = dsp.chain([x * math.exp(-n / (0.012 * lay.rate)) for n, x in enumerate(noise.block(lay.length))],
                      [("lowpass", 400, 0.7)], lay.rate)
    return struck.soften(dsp.mix(body, [0.5 * x for x in thump]), lay, 0.003)


def piano_hammer(lay, noise):
    # a quick and a slow decay per partial: the prompt and the after sound
    quick = string(lay, 1.0 / 7.0, 0.5, 0.012, 0.0004, strings=(0.9995, 1.0, 1.0006), limit=40)
    slow = string(lay, 1.0 / 7.0, 2.2, 0.03, 0.0004, strings=(1.0, 1.0009), limit=24)
    knock = struck.click(lay, noise, 2500, 0.004, 0.25)
    thump = dsp.ringing(lay.rate, lay.length, [(120, 0.12, 0.03)])
    return struck.soften(dsp.mix(quick, [0.45 * x for x in slow], knock, thump), lay, 0.0008)
