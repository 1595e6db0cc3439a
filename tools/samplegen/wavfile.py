"""16-bit mono WAV files with a sampler chunk ("smpl") that carries the root
key and, for sustaining samples, one forward loop."""
import struct

# Loop end as this program reads it: the first sample after the loop, the
# same number the presets carry, so file and preset agree.
SMPL_HEADER = "<9I"
SMPL_LOOP = "<6I"


def _chunk(tag, payload):
    pad = b"\0" if len(payload) % 2 else b""
    return tag + struct.pack("<I", len(payload)) + payload + pad


def wav_bytes(samples, rate, root, loop=None):
    """`samples` are ints in -32767..32767; `loop` is (start, end) or None."""
    data = struct.pack("<%dh" % len(samples), *samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    loops = [loop] if loop else []
    smpl = struct.pack(SMPL_HEADER, 0, 0, round(1e9 / rate), root, 0, 0, 0, len(loops), 0)
    for start, end in loops:
        smpl += struct.pack(SMPL_LOOP, 0, 0, start, end, 0, 0)
    body = b"WAVE" + _chunk(b"fmt ", fmt) + _chunk(b"smpl", smpl) + _chunk(b"data", data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def read_wav(data):
    """(rate, samples) of a file written by wav_bytes."""
    at = 12
    rate, samples = 0, []
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        payload = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            rate = struct.unpack("<I", payload[4:8])[0]
        elif tag == b"data":
            samples = list(struct.unpack("<%dh" % (len(payload) // 2), payload))
        at += 8 + size + (size % 2)
    return rate, samples
