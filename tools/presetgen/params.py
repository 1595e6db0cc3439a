"""The parameter table, read from params/ParamRows.h so that the
generator and the program share one list of identifiers, ranges and
defaults."""
import os
import re
import struct

ROW = re.compile(r'X\((\w+), "([^"]*)", (-?[\d.]+)f, (-?[\d.]+)f, (-?[\d.]+)f, (\w+), "([^"]*)", "([^"]*)"\)')


class Param:
    def __init__(self, slot, ident, name, lo, hi, default, kind, choices, unit):
        self.slot = slot
        self.id = ident
        self.name = name
        self.min = lo
        self.max = hi
        self.default = default
        self.kind = kind          # integer, continuous, toggle or choice
        self.choices = choices.split("|") if choices else []
        self.unit = unit


def load(root):
    path = os.path.join(root, "params", "ParamRows.h")
    with open(path, encoding="utf-8") as f:
        rows = ROW.findall(f.read())
    params = [Param(i, r[0], r[1], float(r[2]), float(r[3]), float(r[4]), r[5], r[6], r[7])
              for i, r in enumerate(rows)]
    assert len(params) == 119, "expected 119 parameter rows, found {}".format(len(params))
    return params


def as_float32(value):
    """The value as the program stores it: a 32-bit float."""
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def format_value(value):
    """Three decimals, then trailing zeros and a trailing dot removed."""
    text = "%.3f" % as_float32(value)
    text = text.rstrip("0").rstrip(".")
    return "0" if text == "-0" else text
