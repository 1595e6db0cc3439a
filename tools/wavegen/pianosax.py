"""The Piano Sax waves: 60 full cycles moving from a struck piano string,
bright at position 0 and mellowing as it decays, into a reed that grows from
soft to brassy at position 59. Two voicings: the older one (models "2.2" and
Legacy ROM) and the refined one of model "2.3"."""
import math

from wavelib import Lcg, full_wave, lerp, loudness_peak, lowpass2, peak, quantise_full, smoothstep, spectrum

VOICINGS = {
    # hammer point, piano brightness range, sax formants (centre, gain, width), sax cutoff range, seed
    "2.2": dict(hammer=1.0 / 8.0, piano=(1.0, 0.15), formants=((4.5, 1.8, 0.4), (11.0, 1.0, 0.3)),
                cutoff=(5.0, 40.0), seed=2022),
    "2.3": dict(hammer=1.0 / 7.3, piano=(0.9, 0.1), formants=((3.5, 1.6, 0.5), (9.0, 0.8, 0.4)),
                cutoff=(4.0, 34.0), seed=2023),
}


def piano_amp(h, brightness, hammer):
    # A string struck at 1/7..1/8 of its length loses the harmonics near that node.
    comb = 0.15 + abs(math.sin(math.pi * h * hammer))
    return h ** -0.6 * math.exp(-(h - 1) / (1.0 + 14.0 * brightness)) * comb


def sax_amp(h, brightness, formants, cutoff_range):
    body = 0.35 + sum(g * peak(h, c, w) for c, g, w in formants)
    cutoff = cutoff_range[0] * (cutoff_range[1] / cutoff_range[0]) ** brightness
    return h ** -0.4 * body * lowpass2(h, cutoff, 1.2)


def piano_sax_waves(voicing):
    v = VOICINGS[voicing]
    rng = Lcg(v["seed"])
    # One set of phases for the whole table, so the crossfade never cancels.
    phases = [0.0] + [2.0 * math.pi * rng.next() for _ in range(63)]
    waves = []
    for position in range(60):
        x = position / 59.0
        piano_b = lerp(v["piano"][0], v["piano"][1], min(1.0, x / 0.5))
        sax_b = max(0.0, (x - 0.4) / 0.6)
        mix = smoothstep((x - 0.38) / 0.24)

        def amp(h):
            p = piano_amp(h, piano_b, v["hammer"])
            s = sax_amp(h, sax_b, v["formants"], v["cutoff"])
            return lerp(p / piano_norm(piano_b, v["hammer"]), s / sax_norm(sax_b, v), mix)
        wave = full_wave(spectrum(amp), phases)
        waves.append(quantise_full(wave, loudness_peak(wave, high=125.0)))
    return waves


def piano_norm(brightness, hammer):
    return math.sqrt(sum(piano_amp(h, brightness, hammer) ** 2 for h in range(1, 64)))


def sax_norm(brightness, voicing):
    return math.sqrt(sum(sax_amp(h, brightness, voicing["formants"], voicing["cutoff"]) ** 2 for h in range(1, 64)))
