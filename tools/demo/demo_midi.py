#!/usr/bin/env python3
"""Writes the demo piece as a standard MIDI file, byte for byte the same each time.

Eight bars at 104 beats per minute in A minor, in three parts that the demo
renders with three sounds and mixes:
  channel 1  pad: sustained chords, one per bar
  channel 2  arpeggio: chords held for the instrument's arpeggiator (bars 3-8)
  channel 3  lead: a melody over the second half (bars 5-8)

Usage: demo_midi.py OUT.mid          write the file
       demo_midi.py --check OUT.mid  exit 1 if the file differs from what this writes
"""
import struct
import sys

TICKS = 480            # per quarter note
BAR = 4 * TICKS
TEMPO_BPM = 104

# One chord per bar: (pad voicing, arpeggio voicing), MIDI keys.
CHORDS = [
    ([45, 52, 55, 59, 60], [57, 60, 64]),   # Am9
    ([41, 48, 52, 57], [57, 60, 65]),       # Fmaj7
    ([48, 55, 62, 64], [55, 60, 64]),       # Cadd9
    ([43, 50, 55, 59, 62], [55, 59, 62]),   # G
    ([45, 52, 55, 60, 64], [57, 60, 64]),   # Am
    ([41, 48, 53, 57, 64], [57, 60, 65]),   # Fmaj7
    ([38, 45, 53, 57, 60], [57, 62, 65]),   # Dm7
    ([40, 47, 52, 56, 59], [56, 59, 64]),   # E
]
ARP_FROM_BAR = 2

# Lead melody over bars 5-8: (bar, beat, length in beats, key).
MELODY = [
    (4, 0.0, 1.5, 76), (4, 1.5, 0.5, 74), (4, 2.0, 1.0, 72), (4, 3.0, 1.0, 71),
    (5, 0.0, 2.0, 72), (5, 2.0, 1.0, 69), (5, 3.0, 1.0, 72),
    (6, 0.0, 1.5, 74), (6, 1.5, 0.5, 72), (6, 2.0, 2.0, 69),
    (7, 0.0, 1.0, 68), (7, 1.0, 1.0, 71), (7, 2.0, 2.0, 76),
]


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track(events):
    """events: (tick, order, bytes); note-offs (order 0) before note-ons (order 1) at a tick."""
    data = b""
    now = 0
    for tick, _, message in sorted(events):
        data += vlq(tick - now) + message
        now = tick
    data += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def note(channel, start, length, key, velocity):
    on = bytes([0x90 | (channel - 1), key, velocity])
    off = bytes([0x80 | (channel - 1), key, 0])
    return [(start, 1, on), (start + length, 0, off)]


def piece():
    tempo = round(60_000_000 / TEMPO_BPM)
    meta = [(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")), (0, 0, b"\xff\x58\x04\x04\x02\x18\x08")]
    pad, arp, lead = [], [], []
    for bar, (pad_keys, arp_keys) in enumerate(CHORDS):
        start = bar * BAR
        for i, key in enumerate(pad_keys):
            pad += note(1, start, BAR - 10, key, 70 + 4 * i)
        if bar >= ARP_FROM_BAR:
            for key in arp_keys:
                arp += note(2, start, BAR - 10, key, 96)
    for bar, beat, beats, key in MELODY:
        lead += note(3, bar * BAR + round(beat * TICKS), round(beats * TICKS) - 20, key, 100)
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 4, TICKS)
    return header + track(meta) + track(pad) + track(arp) + track(lead)


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "--check":
        with open(args[1], "rb") as f:
            same = f.read() == piece()
        if not same:
            print(f"{args[1]} differs from what tools/demo/demo_midi.py writes", file=sys.stderr)
        sys.exit(0 if same else 1)
    if len(args) != 1:
        sys.exit(__doc__)
    with open(args[0], "wb") as f:
        f.write(piece())


if __name__ == "__main__":
    main()
