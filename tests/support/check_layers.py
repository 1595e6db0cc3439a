#!/usr/bin/env python3
"""Checks that our folders include one another only downwards:

    ui, formats -> plugin -> library -> engine -> effects, wavetables -> params, core

and, inside the engine, frame -> kernels -> voice. The sound engine and what it
stands on include nothing of JUCE. Prints each include that breaks the tree
and exits 1 if there is one.

    check_layers.py SOURCE_ROOT
"""
import os
import re
import sys

DSP = ["core/", "params/", "effects/", "wavetables/"]
ENGINE = ["engine/"] + DSP

# Most specific folder first: what its files may include.
ALLOWED = [
    ("core/", ["core/"]),
    ("params/", ["params/", "core/"]),
    ("effects/", ["effects/", "core/"]),
    ("wavetables/", ["wavetables/", "core/"]),
    ("engine/voice/", ["engine/voice/"] + DSP),
    ("engine/kernels/", ["engine/kernels/", "engine/voice/"] + DSP),
    ("engine/", ENGINE),
    ("library/", ["library/"] + ENGINE),
    ("plugin/", ["plugin/", "library/"] + ENGINE),
    ("ui/", ["ui/", "plugin/", "library/"] + ENGINE),
    ("formats/", ["formats/", "plugin/", "library/"] + ENGINE),
]

# The processor creates its editor: the one include that points up.
EXCEPTIONS = {("plugin/QuenmoraProcessor.cpp", "ui/editor/QuenmoraEditor.h")}

JUCE_FREE = ["engine/"] + DSP

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def rules_for(path):
    for folder, allowed in ALLOWED:
        if path.startswith(folder):
            return allowed
    return None


def main():
    root = sys.argv[1]
    faults = []
    for folder, _ in ALLOWED:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")
                allowed = rules_for(path)
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    text = f.read()
                for kind, target in INCLUDE.findall(text):
                    if kind == "<":
                        if target.startswith("juce_") and any(path.startswith(f) for f in JUCE_FREE):
                            faults.append(f"{path}: includes JUCE ({target})")
                        continue
                    if "/" not in target or (path, target) in EXCEPTIONS:
                        continue
                    if not any(target.startswith(a) for a in allowed):
                        faults.append(f"{path}: includes {target}")
    # Each file is walked once per folder rule that contains it; report once.
    faults = sorted(set(faults))
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) against the layering")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
