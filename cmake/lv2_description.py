#!/usr/bin/env python3
"""Completes the LV2 description that JUCE's helper writes into the bundle.

- Release version: LV2 hosts hide plug-ins whose minor version is 0 and mark
  odd minor or micro versions as development builds; the plug-in URI stands
  for the major version. Release x.y.z is written as LV2 version 2(y+1).2z:
  even, never zero, rising with every release.
- Parameters are described in plain units (lv2:minimum, lv2:maximum,
  lv2:default), so the values of their scale points must be plain too; the
  helper writes them as 0..1. Whole-number rows whose points only repeat
  their numbers become integer parameters instead of long menus.

Usage: lv2_description.py DSP_TTL VERSION
"""
import re
import sys


def plain(text):
    value = float(text)
    return str(int(value)) if value == int(value) else repr(value)


def fix_parameter(block):
    low = re.search(r"lv2:minimum (\S+) ;", block)
    high = re.search(r"lv2:maximum (\S+?)\s*[;.\n]", block)
    if "lv2:scalePoint" not in block or low is None or high is None:
        return block
    lo, hi = float(low.group(1)), float(high.group(1))

    # The helper writes point i of n as i / (n - 1), rounded to a few digits.
    steps = len(re.findall(r"rdf:value \S+ ;", block)) - 1

    def to_plain(match):
        index = round(float(match.group(1)) * steps)
        return "rdf:value " + plain(str(lo + index * (hi - lo) / steps)) + " ;"

    block = re.sub(r"rdf:value (\S+) ;", to_plain, block)
    points = re.findall(r'rdfs:label "([^"]*)" ;\s*rdf:value (\S+) ;', block)
    if points and all(label == value for label, value in points) and "lv2:toggled" not in block:
        head = block[: block.index("\tlv2:portProperty lv2:enumeration")]
        block = head + "\tlv2:portProperty lv2:integer .\n"
        block = block.replace("\t ;\n\tlv2:portProperty lv2:integer", " ;\n\tlv2:portProperty lv2:integer")
    return block


def main():
    path, version = sys.argv[1], sys.argv[2]
    _, minor, micro = (int(part) for part in version.split("."))
    with open(path, encoding="utf-8") as f:
        text = f.read()

    text, found_minor = re.subn(r"lv2:minorVersion \d+ ;", f"lv2:minorVersion {2 * (minor + 1)} ;", text)
    text, found_micro = re.subn(r"lv2:microVersion \d+ ;", f"lv2:microVersion {2 * micro} ;", text)
    if found_minor != 1 or found_micro != 1:
        sys.exit(f"lv2_description.py: no version in {path}")

    blocks = text.split("\n\n")
    text = "\n\n".join(fix_parameter(b) if b.startswith("plug:") else b for b in blocks)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
