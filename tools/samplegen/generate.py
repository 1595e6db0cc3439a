#!/usr/bin/env python3
"""Generates the WTB Library sample pack (samples/WTB Library/*.wav): every
sample synthesised from its name's intent by the recipes of this folder.

    python3 tools/samplegen/generate.py           write the files
    python3 tools/samplegen/generate.py --check   exit 1 unless the committed
                                                  files equal the output
    python3 tools/samplegen/generate.py --only "Wood Block"   write one file
Standard library only; all noise is seeded by the sample's name, so the
output is the same on every run."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.dirname(HERE))

import catalogue  # noqa: E402
import dsp  # noqa: E402
import wavfile  # noqa: E402
import generated_files  # noqa: E402

PACK = os.path.join(ROOT, "samples", catalogue.FOLDER)


def render(name, root, loop):
    recipe, seconds = catalogue.RECIPES[name]
    lay = dsp.Layout(root, loop, seconds, name not in catalogue.UNPITCHED)
    signal = recipe(lay, dsp.Noise(name))
    pcm = dsp.to_pcm(signal, lay, loop_rms=catalogue.LOOP_RMS)
    return wavfile.wav_bytes(pcm, lay.rate, root, loop)


def outputs(only=None):
    files = {}
    for name, root, loop in catalogue.samples():
        if only is None or name in only:
            files[os.path.join(PACK, name + ".wav")] = render(name, root, loop)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    parser.add_argument("--only", action="append", help="a sample name (repeatable)")
    args = parser.parse_args()
    files = outputs(args.only)
    if args.check:
        stale = generated_files.stale_files(files, ROOT)
        extra = sorted(set(os.listdir(PACK)) - {os.path.basename(p) for p in files}) if args.only is None else []
        if stale or extra:
            print("out of date (run tools/samplegen/generate.py): " + ", ".join(stale + extra))
            return 1
        print("sample pack reproduced byte for byte ({} files)".format(len(files)))
        return 0
    os.makedirs(PACK, exist_ok=True)
    for path, data in files.items():
        with open(path, "wb") as f:
            f.write(data)
        print("wrote {} ({} bytes)".format(os.path.relpath(path, ROOT), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
