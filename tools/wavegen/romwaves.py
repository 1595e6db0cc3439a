"""The waves the synthesizer plays, rebuilt from the generator's data the way
the engine builds them: key-list interpolation (linear, or by bisection in
the refined models), the formula tables, the fixed waves 60..63, the stored
tables, all in the 16-bit wave-sample scale at the "Clean" resolution.

The report and the pictures use these, so they measure what is heard rather
than the key waves on their own.
"""
import keylists

MODEL_NAMES = ("2.0", "2.2", "2.3")
ZERO_LINE = 524288
BYTE_TO_WORK = 4096
FIXED_KEYS = (246, 103, 100, 104)
FIXED_GAINS = (3215, 4096, 6890, 2150)
SYNC, PWM, UPPER, PIANO_SAX, CLIPPER = 28, 29, 30, 31, 13
FIRST_EXTRA = 33


def to_sample(work):
    return (work - ZERO_LINE) >> 4


def merge(pairs):
    """Stable sort by position; of equal positions the later pair wins."""
    merged = []
    for position, key in sorted(pairs, key=lambda p: p[0]):
        if merged and merged[-1][0] == position:
            merged[-1] = (position, key)
        else:
            merged.append((position, key))
    return merged


def bisection_fraction(low_pos, high_pos, wave):
    low_weight, high_weight = 0, 65536
    for _ in range(32):
        mid_pos = (low_pos + high_pos) >> 1
        mid_weight = (low_weight + high_weight) >> 1
        if wave == mid_pos:
            return mid_weight
        if wave > mid_pos:
            if wave == high_pos:
                return high_weight
            low_pos, low_weight = mid_pos, mid_weight
        else:
            if wave == low_pos:
                return low_weight
            high_pos, high_weight = mid_pos, mid_weight
    return low_weight


class RomData:
    """The generator's tables: key waves (and the model 2.2 variants), the
    extra tables, the two Piano Sax voicings and the PWM levels. Computed here
    unless the generator hands over the ones it has made."""

    def __init__(self, tables=None):
        if tables is None:
            import generate
            tables = generate.computed_tables()
        self.keys, self.keys22, self.extra, self.piano_sax, self.pwm = tables
        self.lists20 = keylists.lists_20()
        self.lists23 = keylists.lists_23()
        self.upper_legacy = keylists.upper_legacy()

    def key_bytes(self, model, key):
        if model == 1 and 241 <= key < 246:
            return self.keys22[key - 241]
        return self.keys[key]

    def key_list(self, model, table):
        if model == 0:
            return self.lists23[UPPER] if table == -1 else self.lists20[min(table, 29)]
        return self.lists23[UPPER] if table == -1 else self.lists23[min(table, 31)]

    def key_positions(self, model, table):
        """Merged (position, key) pairs as the engine uses them."""
        pairs = merge(self.key_list(model, table))
        keeps60 = table in (-1, UPPER) or (model == 1 and table == CLIPPER)
        if model != 0 and not keeps60:
            pairs = [(min(p, 59), k) for p, k in pairs]
        return pairs

    def key_list_wave(self, model, table, wave):
        pairs = self.key_positions(model, table)
        lower = 0
        for i, (p, _) in enumerate(pairs):
            if p <= wave:
                lower = i
        upper = min(lower + 1, len(pairs) - 1)
        lo_pos, lo_key = pairs[lower]
        up_pos, up_key = pairs[upper]
        lo, up = self.key_bytes(model, lo_key), self.key_bytes(model, up_key)
        if lo_pos < up_pos and lo_pos < wave:
            fraction = 65536
            if wave < up_pos:
                if model != 0:
                    fraction = bisection_fraction(lo_pos, up_pos, wave)
                else:
                    fraction = int((wave - lo_pos) * 65536 / (up_pos - lo_pos))
            half = [to_sample(lo[k] * BYTE_TO_WORK + (((up[k] - lo[k]) * fraction) >> 4)) for k in range(64)]
        else:
            half = [to_sample(lo[k] * BYTE_TO_WORK) for k in range(64)]
        return half + [-v for v in reversed(half)]

    def fixed_wave(self, model, wave):
        slot = wave - 60
        half = []
        for b in self.key_bytes(model, FIXED_KEYS[slot]):
            v = (to_sample(b * BYTE_TO_WORK) * FIXED_GAINS[slot]) >> 12
            half.append(-v if wave == 63 else v)
        return half + [-v for v in reversed(half)]

    def wave(self, model, table, wave):
        """One 128-sample wave, "Clean", Legacy ROM off."""
        if wave == 61:
            return [56000, 56000] + [-888] * 126
        if wave >= 60:
            return self.fixed_wave(model, wave)
        if table >= FIRST_EXTRA:
            return [b * 256 for b in self.extra[min(table - FIRST_EXTRA, 31)][wave]]
        if table == PIANO_SAX and model != 0:
            data = self.piano_sax["2.2" if model == 1 else "2.3"][wave]
            return [to_sample(b * BYTE_TO_WORK) for b in data]
        if table == SYNC:
            increment, phase, out = 65536 + 5376 * wave, 0, []
            for _ in range(128):
                out.append(to_sample(((((phase >> 7) & 65535) * 23 >> 14) + 82) * BYTE_TO_WORK))
                phase += increment
            return out
        if table == PWM:
            swing = 128 * self.pwm[wave]
            return [to_sample(ZERO_LINE + swing if n < wave + 68 else ZERO_LINE - swing) for n in range(128)]
        return self.key_list_wave(model, table, wave)

    def table(self, model, table):
        return [self.wave(model, table, w) for w in range(64)]
