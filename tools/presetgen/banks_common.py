"""The records the bank builders produce."""


class Preset:
    def __init__(self, name, category, values, transient=None, variant=""):
        self.name = name
        self.category = category
        self.values = values          # {parameter id: plain value}, defaults left out
        self.transient = transient    # (ref, rate, root, loop start, loop end, loop on) or None
        self.variant = variant        # the recipe it was made with
        self.designed = None          # fingerprint before voicing.apply corrected it
        self.revision = ""            # what revisions.py changed after the first draw, and why


class Bank:
    def __init__(self, name, presets):
        self.name = name
        self.presets = presets
