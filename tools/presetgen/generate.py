#!/usr/bin/env python3
"""Generates the factory banks: the bank text (library/data/FactoryBanks.txt,
for reading and review) and the gzip-compressed copy the program carries
(library/data/FactoryBankData.cpp), plus library/data/FactoryBanks.md, which
documents the banks and recipes.

    python3 tools/presetgen/generate.py           write the files
    python3 tools/presetgen/generate.py --check   exit 1 unless the committed
                                                  files equal the output
Standard library only; every random draw is seeded, so the output is the
same on every run."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.dirname(HERE))

import banks  # noqa: E402
import banktext  # noqa: E402
import docs  # noqa: E402
import emit  # noqa: E402
import names  # noqa: E402
import params as paramtable  # noqa: E402
import recipes  # noqa: E402
import generated_files  # noqa: E402

EXPECTED = [("Factory 1984", 128), ("Classic 1985", 127), ("Classic 1984", 128), ("Library A", 128),
            ("Library B", 128), ("Library C", 115), ("Library D", 63), ("Library E", 52), ("Library F", 39),
            ("Quenmora Extra", 340), ("WTB Transients", 162), ("Quenmora Waves", 64)]


def validate(params, built):
    assert [(b.name, len(b.presets)) for b in built] == EXPECTED
    ids = {p.id: p for p in params}
    seen = set()  # a name finds one sound in the whole library
    for bank in built:
        for preset in bank.presets:
            where = "{} / {}".format(bank.name, preset.name)
            assert preset.name.lower() not in seen, "duplicate name " + where
            seen.add(preset.name.lower())
            assert not names.contains_denied(preset.name), "denied word in " + where
            assert "[" not in preset.name and "=" not in preset.name, where
            assert preset.category in recipes.CATEGORIES, where
            for ident, value in preset.values.items():
                p = ids[ident]
                assert p.min <= value <= p.max, "{}: {}={}".format(where, ident, value)
            if bank.name == "WTB Transients":
                assert preset.transient and preset.transient[0].startswith("WTB Library/"), where
            else:
                assert preset.transient is None, where
            if preset.category == "Arp":
                assert preset.values.get("arpon") == 1, where
    waves = sorted(p.values.get("wt", 0) for p in built[-1].presets)
    assert waves == list(range(32)) + list(range(33, 65)), "Quenmora Waves must show every table but 32"


def outputs():
    params = paramtable.load(ROOT)
    built = banks.build(params)
    validate(params, built)
    text = banktext.factory_text(params, built).encode("utf-8")
    count = sum(len(b.presets) for b in built)
    data_dir = os.path.join(ROOT, "library", "data")
    return {
        os.path.join(data_dir, "FactoryBanks.txt"): text,
        os.path.join(data_dir, "FactoryBankData.cpp"):
            emit.cpp_source(emit.gzip_bytes(text), len(text), count).encode("utf-8"),
        os.path.join(data_dir, "FactoryBanks.md"): docs.markdown(built).encode("utf-8"),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    args = parser.parse_args()
    files = outputs()
    if args.check:
        stale = generated_files.stale_files(files, ROOT)
        if stale:
            print("out of date (run tools/presetgen/generate.py): " + ", ".join(stale))
            return 1
        print("factory banks reproduced byte for byte")
        return 0
    for path, data in files.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote {} ({} bytes)".format(os.path.relpath(path, ROOT), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
