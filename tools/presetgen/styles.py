"""Bank characters. A style decides what a bank's sounds are built from: the
model, the converter resolution, whether the modern extras (analog
oscillator, unison, arpeggiator, effects, extra wavetables, drift, glide,
clean converter, digital filter, drive) are allowed, and how often each
category occurs."""
from patch import BITS, KEYMODE, MODEL


class Style:
    def __init__(self, models, bits, modern, categories, legacy=0.0, upper=0.0, extra_tables=0.0,
                 vintage_off=0.0, fx=0.0, colours=()):
        self.models = models              # {"2.0": weight, ...}
        self.bits = bits                  # {"8-bit": weight, ...}
        self.modern = modern              # the extras of the modern instrument are allowed
        self.categories = categories      # {category: weight}
        self.legacy = legacy              # chance of Legacy ROM (models 2.2/2.3)
        self.upper = upper                # chance that a recipe may reach into the upper waves
        self.extra_tables = extra_tables  # chance of taking a table from 33..64
        self.vintage_off = vintage_off    # chance of smooth (non-vintage) control steps
        self.fx = fx                      # how much the effects are used, 0..1
        self.colours = colours            # extra name words of the bank
        self.model = 0                    # the current preset's model, set by begin()

    def begin(self, r, p):
        """Sets the frame of a new preset: model, resolution, vintage, legacy."""
        self.model = MODEL[r.wpick(self.models)]
        bits = r.wpick(self.bits)
        p.set(model=self.model, bits=BITS[bits], vintage=0 if r.chance(self.vintage_off) else 1)
        if self.model > 0 and r.chance(self.legacy):
            p["legacy"] = 1

    def table_count(self):
        return 30 if self.model == 0 else 32

    def may_use_upper(self, r):
        return self.model > 0 and r.chance(self.upper)


# Parameters that only the modern instrument has, and their plain values.
MODERN_DEFAULTS = {"aoon": 0, "arpon": 0, "chon": 0, "dlon": 0, "rvon": 0, "drift": 0, "glide": 0,
                   "drive": 0, "slope": 0, "anafilt": 1}


def check_vintage(p):
    """A preset of a vintage bank: no modern extras anywhere."""
    problems = []
    for ident, value in MODERN_DEFAULTS.items():
        if p[ident] != value:
            problems.append("{}={}".format(ident, p[ident]))
    if p["keymode"] == KEYMODE["unison"]:
        problems.append("unison")
    if p["wt"] >= 32:
        problems.append("wt={}".format(p["wt"]))
    if p["bits"] == BITS["clean"]:
        problems.append("clean converter")
    if p["model"] == MODEL["2.3"]:
        problems.append("model 2.3")
    return problems
