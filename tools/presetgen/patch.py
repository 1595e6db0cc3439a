"""A sound under construction: parameter values by identifier, set through
helpers that speak in a sound designer's terms, plus the seeded random
source every recipe draws from."""
import random

# Choice indexes, by name, for readable recipes.
MODEL = {"2.0": 0, "2.2": 1, "2.3": 2}
BITS = {"8-bit": 0, "12-bit": 1, "clean": 2}
SUB = {"off": 0, "offset": 1, "direct": 2, "env3": 3}
DETUNE = {"0": 0, "3ct": 1, "6ct": 2, "12ct": 3, "24ct": 4, "7semi": 5, "1oct": 6, "2oct": 7}
KEYMODE = {"poly": 0, "dual": 1, "quad": 2, "mono": 3, "unison": 4}
LFO = {"triangle": 0, "sawdown": 1, "sawup": 2, "square": 3}
ARPMODE = {"up": 0, "down": 1, "updown": 2, "random": 3, "played": 4}
ARPDIV = {"1/4": 0, "1/8": 1, "1/8T": 2, "1/16": 3, "1/16T": 4, "1/32": 5, "1/4T": 6, "1/8.": 7}
AOWAVE = {"saw": 0, "square": 1, "pulse": 2, "sawpulse": 3, "triangle": 4}
PWMSRC = {"lfo": 0, "manual": 1, "env1": 2}
CHORUS = {"I": 0, "II": 1, "I+II": 2, "ensemble": 3}
DLDIV = {"1/32": 0, "1/16T": 1, "1/16": 2, "1/16.": 3, "1/8T": 4, "1/8": 5, "1/8.": 6, "1/4T": 7, "1/4": 8,
         "1/4.": 9}

# Semitone slots: 24 plays the key itself.
UNISON_SEMI = 24


class Rand:
    """Seeded randomness built on random() alone, so the draws stay the same
    across Python versions."""

    def __init__(self, seed):
        self.r = random.Random(seed)

    def uni(self, lo, hi):
        return lo + (hi - lo) * self.r.random()

    def i(self, lo, hi):
        """A whole number lo..hi, both included."""
        return lo + min(hi - lo, int(self.r.random() * (hi - lo + 1)))

    def chance(self, p):
        return self.r.random() < p

    def pick(self, seq):
        seq = list(seq)
        return seq[min(len(seq) - 1, int(self.r.random() * len(seq)))]

    def wpick(self, weighted):
        """Picks a key of a {choice: weight} dict (in insertion order)."""
        total = sum(weighted.values())
        x = self.r.random() * total
        for key, weight in weighted.items():
            x -= weight
            if x < 0:
                return key
        return list(weighted)[-1]

    def shuffle(self, seq):
        seq = list(seq)
        for k in range(len(seq) - 1, 0, -1):
            j = self.i(0, k)
            seq[k], seq[j] = seq[j], seq[k]
        return seq


class Patch:
    def __init__(self, params, category):
        self.params = {p.id: p for p in params}
        self.category = category
        self.values = {}
        self.variant = ""

    def __getitem__(self, ident):
        return self.values.get(ident, self.params[ident].default)

    def __setitem__(self, ident, value):
        p = self.params[ident]  # KeyError on a misspelt identifier
        if p.kind != "continuous":
            value = int(round(value))
        else:
            value = round(float(value), 2)
        self.values[ident] = min(p.max, max(p.min, value))

    def set(self, **values):
        for ident, value in values.items():
            self[ident] = value
        return self

    def on(self, ident):
        return self[ident] >= 0.5

    # --- sections -----------------------------------------------------------
    def amp(self, a, d, s, r, vel=None):
        self.set(e2a=a, e2d=d, e2s=s, e2r=r)
        if vel is not None:
            self["velvca"] = vel
        return self

    def fenv(self, a, d, s, r, amount):
        self.set(e1a=a, e1d=d, e1s=s, e1r=r, e1vcf=amount)
        return self

    def filt(self, cutoff, emph=0, key=None, vel=None):
        self.set(cutoff=cutoff, emph=emph)
        if key is not None:
            self["keyvcf"] = key
        if vel is not None:
            self["velvcf"] = vel
        return self

    def pitch_env(self, amount, decay, attack=0, osc=True, sub=True):
        self.set(e3amt=amount, e3d=decay, e3a=attack, e3osc=1 if osc else 0, e3sub=1 if sub else 0)
        return self

    def lfo(self, rate, shape="triangle", delay=0, sync=False):
        self.set(lforate=rate, lfoshp=LFO[shape], lfodel=delay, lfosync=1 if sync else 0)
        return self

    def semis(self, *offsets):
        """Semitone slots from the first on, as offsets from the key."""
        for n, offset in enumerate(offsets):
            self["semi%d" % (n + 1)] = UNISON_SEMI + offset
        return self
