#!/usr/bin/env python3
"""Prints the state Ardour saved for each Quenmora instance of a session, one
line each: the processor id, its format, a digest of the plug-in's own state
(LV2: the state string in the instance's state folder; VST2 and VST3: the
chunk in the session file), and the sound's name and Cutoff as the state
holds them. Two sessions hold the same sounds when their lines are equal.

Usage: plugin_states.py SESSION_FOLDER SESSION_NAME
"""
import base64
import binascii
import hashlib
import html
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

FORMATS = {"lv2": "LV2", "lxvst": "VST2", "vst3": "VST3"}
JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64(text):
    """The bytes of JUCE's base-64 form ("size.chars", six bits a character,
    lowest bits first), in which JUCE's LV2 wrapper stores the state."""
    size, _, chars = text.partition(".")
    data = bytearray(int(size or 0))
    position = 0
    for char in chars:
        value = JUCE_BASE64.find(char)
        if value < 0:
            continue
        for bit in range(6):
            at = position + bit
            if value >> bit & 1 and at // 8 < len(data):
                data[at // 8] |= 1 << (at % 8)
        position += 6
    return bytes(data)


def sound_of(state, kind):
    """The sound's name and Cutoff from the preset text inside the state."""
    try:
        data = juce_base64(state) if kind == "lv2" else base64.b64decode(state)
    except (ValueError, binascii.Error):
        return "?", "?"
    found = re.search(rb'preset="([^"]*)"', data)
    text = html.unescape(found.group(1).decode("utf-8", "replace")) if found else ""
    lines = dict(line.split("=", 1) for line in text.splitlines() if "=" in line)
    return lines.get("name", "?"), lines.get("cutoff", "default")


def lv2_state(folder, processor):
    node = processor.find("lv2")
    path = os.path.join(folder, "plugins", processor.get("id"), node.get("state-dir"), "state.ttl")
    with open(path, encoding="utf-8") as f:
        found = re.search(r'StateString> "([^"]*)"', f.read())
    return found.group(1) if found else ""


def chunk_state(processor):
    return "".join(node.text or "" for node in processor.iter() if node.tag.lower() == "chunk").strip()


def main():
    folder, name = sys.argv[1], sys.argv[2]
    root = ElementTree.parse(os.path.join(folder, name + ".ardour")).getroot()
    for processor in root.iter("Processor"):
        kind = processor.get("type")
        if kind not in FORMATS or processor.get("name") != "Quenmora":
            continue
        state = lv2_state(folder, processor) if kind == "lv2" else chunk_state(processor)
        digest = hashlib.sha1(state.encode()).hexdigest()[:16] if state else "none"
        name, cutoff = sound_of(state, kind)
        print(processor.get("id"), FORMATS[kind], digest, f"sound={name!r}", f"cutoff={cutoff}")


if __name__ == "__main__":
    main()
