"""Vowel formants for the vocal waves: formant frequencies in Hz of spoken
vowels, laid on the harmonics of a 120 Hz voice."""
import math

VOICE_HZ = 120.0

# (F1, F2, F3) in Hz and the vowel's bandwidths.
VOWELS = {
    "U": (300, 870, 2240),
    "O": (570, 840, 2410),
    "UH": (640, 1190, 2390),
    "A": (730, 1090, 2440),
    "AE": (660, 1720, 2410),
    "E": (530, 1840, 2480),
    "IH": (390, 1990, 2550),
    "I": (270, 2290, 3010),
    "ER": (490, 1350, 1690),
    "OO": (250, 600, 2200),
    "NN": (250, 1700, 2600),
}
BANDWIDTHS = (80.0, 100.0, 140.0)


def formant_gain(frequency, formants, bandwidths=BANDWIDTHS):
    """Magnitude of formant resonators in series (each a two-pole peak)."""
    gain = 1.0
    for centre, width in zip(formants, bandwidths):
        r = frequency / centre
        q = centre / width
        gain *= 1.0 / math.sqrt((1.0 - r * r) ** 2 + (r / q) ** 2)
    return gain


def vowel_amp(h, formants, tilt=1.0, singer=0.0):
    """Harmonic h of a voice with glottal tilt 1/h^tilt through the formants;
    `singer` adds the bright 2.8 kHz ring of a trained voice."""
    f = h * VOICE_HZ
    ring = 1.0 + singer * math.exp(-0.5 * ((f - 2800.0) / 350.0) ** 2)
    return formant_gain(f, formants) * ring / h ** tilt


def blend_formants(a, b, t):
    """Formants between two vowels, moved on a log-frequency scale."""
    return tuple(fa * (fb / fa) ** t for fa, fb in zip(a, b))
