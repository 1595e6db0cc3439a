#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz programs: small, valid examples of each
format, made here byte by byte. Usage: make_seeds.py OUTDIR (one folder per
fuzz program is created below OUTDIR)."""
import math
import os
import struct
import sys


def bank_text():
    user = "".join("%02x" % ((i * 7) & 0xFF) for i in range(512))
    text = ("QUENMORA 1\n[bank]\nname=Seed Bank\n"
            "[preset]\nname=Glass Steps\ncat=Bell\nwt=12\ncutoff=33.5\nsemi1=12\nvolume=-3.25\n"
            "user=" + user + "\n"
            "[preset]\nname=Low Thud\ncat=Transient\ntr=Seeds/disk.wtb#T01\ntrp=22050,53,10,900,1\n"
            "keymode=3\narpon=1\n")
    return {"bank.txt": text.encode(), "crlf.txt": text.replace("\n", "\r\n").encode(),
            "preset.txt": b"[preset]\nname=\ncat=Pad\ne2a=40\n=x\nname =y\n[Preset]\nwt=99\n",
            # damaged banks: a zero byte after the first preset, bytes that are
            # not UTF-8, a control character, a line that is no key, a newer format
            "zero.txt": text.encode().replace(b"[preset]\nname=Low", b"\0[preset]\nname=Low"),
            "latin1.txt": b"QUENMORA 1\n[bank]\nname=Caf\xe9\n[preset]\nname=\xff\xfe\n",
            "control.txt": b"QUENMORA 1\n[preset]\nname=Bell\x01Tone\ncat=Bell\n",
            "junk.txt": b"QUENMORA 1\n[preset]\nname=a\nthis is no key\n[other]\nx=1\n",
            "newer.txt": b"QUENMORA 2\n[preset]\nname=From the future\n"}


def sysex_message(manufacturer, blocks, end=True):
    payload = bytes(((b * 31 + i * 5) & 0x0F) for b in range(blocks) for i in range(102))
    return bytes([0xF0, manufacturer, 0x00, 0x10]) + payload + (b"\xF7" if end else b"")


def sysex():
    return {"one.syx": sysex_message(0x29, 1),
            "two.syx": sysex_message(0x29, 2) + sysex_message(0x41, 1) + sysex_message(0x29, 1),
            "open.syx": b"garbage" + sysex_message(0x29, 1, end=False),
            "short.syx": bytes([0xF0, 0x29, 0, 0]) + bytes(101) + b"\xF7"}


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def midi_file(events):
    track = b"".join(events) + b"\x00\xFF\x2F\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 1, 1, 96)
            + b"MTrk" + struct.pack(">I", len(track)) + track)


def midi():
    message = sysex_message(0x29, 1)[1:]  # the event holds the bytes after F0
    whole = midi_file([b"\x00\xFF\x51\x03\x07\xA1\x20", b"\x00\x90\x3C\x64", b"\x10\x40\x64",
                       b"\x00\xF0" + varlen(len(message)) + message, b"\x60\x80\x3C\x00"])
    half = len(message) // 2
    split = midi_file([b"\x00\xF0" + varlen(half) + message[:half],
                       b"\x10\xF7" + varlen(len(message) - half) + message[half:]])
    return {"whole.mid": whole, "split.mid": split}


def program_name(name):
    return name.encode()[:28].ljust(28, b"\0")


def fxp_parameters(name, values, plugin=b"Seed"):
    body = b"FxCk" + struct.pack(">I", 1) + plugin + struct.pack(">II", 1, len(values))
    body += program_name(name) + b"".join(struct.pack(">f", v) for v in values)
    return b"CcnK" + struct.pack(">I", len(body)) + body


def fxp_chunk(name, values, transient=None):
    data = b"".join(struct.pack(">f", v) for v in values)
    if transient is not None:
        data += transient.encode() + b"\0" + b"".join(struct.pack(">f", f) for f in (0, 0.42, 0, 1, 100, 5000))
    data = data.ljust(max(len(data), 333) + 4, b"\0")
    body = b"FPCh" + struct.pack(">I", 1) + b"2901" + struct.pack(">II", 1, 0)
    body += program_name(name) + struct.pack(">I", len(data)) + data
    return b"CcnK" + struct.pack(">I", len(body)) + body


def vst():
    values = [((i * 37) % 100) / 100.0 for i in range(100)]
    chunk_values = [((i * 11) % 100) / 100.0 for i in range(83)]
    p1 = fxp_parameters("Seed One", values)
    p2 = fxp_chunk("Seed Two", chunk_values, "Seeds/disk.wtb/T01 Piano C3")
    other = b"CcnK" + struct.pack(">I", 56) + b"XXXX" + bytes(52)
    fxb = b"CcnK" + struct.pack(">I", 0) + b"FxBk" + struct.pack(">III", 1, 0, 1) + bytes(156 - 24)
    fxb = fxb + p1 + b"junk!junk" + other + p2
    fbch = b"CcnK" + struct.pack(">I", 0) + b"FBCh" + struct.pack(">III", 1, 0, 1) + bytes(160 - 24) + p2 + p1
    return {"program.fxp": p1, "blank.fxp": fxp_parameters("    ", values, b"2901"),
            "chunk.fxp": p2, "bank.fxb": fxb, "chunks.fxb": fbch}


def wtb():
    size = 16384 + 1024
    disk = bytearray(size)
    for k, (name, desc, start, end) in enumerate([("T01", "Piano Hall C3", 0, 1), ("T02", "Noise Burst A#2", 1, 2)]):
        at = 192 + 100 * k
        disk[at] = 1
        disk[at + 2:at + 10] = name.ljust(8).encode()
        disk[at + 10:at + 12] = struct.pack(">H", 2)
        disk[at + 26:at + 30] = struct.pack(">HH", start, end)
        disk[at + 36:at + 80] = desc.ljust(44).encode()
    for i in range(512):
        v = (int(12000 * math.sin(i / 9.0)) + 32768) & 0xFFFF
        disk[16384 + 2 * i:16386 + 2 * i] = struct.pack(">H", ((v << 4) | (v >> 12)) & 0xFFFF)
    return {"disk.wtb": bytes(disk)}


def wav(channels, bits, frames, loop=False):
    width = bits // 8
    data = b""
    for i in range(frames):
        s = int((2 ** (bits - 1) - 1) * 0.5 * math.sin(i / 5.0))
        data += s.to_bytes(width, "little", signed=True) * channels
    fmt = struct.pack("<HHIIHH", 1, channels, 22050, 22050 * channels * width, channels * width, bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if loop:
        smpl = struct.pack("<IIIIIIIII", 0, 0, 45351, 53, 0, 0, 0, 1, 0)
        smpl += struct.pack("<IIIIII", 0, 0, 10, frames - 10, 0, 0)
        chunks += b"smpl" + struct.pack("<I", len(smpl)) + smpl
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def aiff(frames):
    data = b"".join(struct.pack(">h", int(9000 * math.sin(i / 4.0))) for i in range(frames))
    rate = b"\x40\x0D\xAC\x44" + bytes(6)  # 22050 as an 80-bit float
    comm = struct.pack(">hIh", 1, frames, 16) + rate
    ssnd = struct.pack(">II", 0, 0) + data
    chunks = b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    return b"FORM" + struct.pack(">I", 4 + len(chunks)) + b"AIFF" + chunks


def odd_wavs():
    """Damaged sampler data: no frames, a root key and loop out of range, a
    data chunk longer than the file, a cue chunk claiming millions of points."""
    empty = wav(1, 16, 0)
    fmt = struct.pack("<HHIIHH", 1, 1, 22050, 44100, 2, 16)
    smpl = struct.pack("<IIIIIIIII", 0, 0, 45351, 200, 0, 0, 0, 1, 0) + struct.pack("<IIIIII", 0, 0, 10, 999999, 0, 0)
    data = b"\x10\x00" * 50
    odd_sampler = (b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
                   + b"smpl" + struct.pack("<I", len(smpl)) + smpl)
    long_data = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", 100000) + data
    cues = struct.pack("<I", 5000000) + bytes(24 * 40)
    many_cues = (b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"cue " + struct.pack("<I", len(cues)) + cues
                 + b"data" + struct.pack("<I", len(data)) + data)
    riff = lambda chunks: b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks
    return {"empty.wav": b"\0" + empty, "odd-sampler.wav": b"\0" + riff(odd_sampler),
            "long-data.wav": b"\0" + riff(long_data), "many-cues.wav": b"\0" + riff(many_cues)}


def audio():
    # The first byte picks the extension: even for .wav, odd for .aif.
    seeds = {"mono.wav": b"\0" + wav(1, 16, 200, loop=True), "stereo24.wav": b"\0" + wav(2, 24, 100),
             "mono.aif": b"\1" + aiff(200), "empty.aif": b"\1" + aiff(0)}
    seeds.update(odd_wavs())
    return seeds


def attribute(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("\n", "&#10;")


def state(preset_text, extra=""):
    xml = '<?xml version="1.0" encoding="UTF-8"?> <Quenmora version="1" preset="%s" bank="3" index="7"%s/>' % (
        attribute(preset_text), extra)
    body = xml.encode() + b"\0"
    return struct.pack("<II", 0x21324356, len(body) - 1) + body


def host_state():
    return {"state": state("[preset]\nname=Seed\ncat=Pad\ncutoff=22\nwt=5\n"),
            "transient": state("[preset]\nname=T\ncat=Transient\ntr=missing.wav\ntrp=0,60,0,0,0\n"),
            "tuning": state("[preset]\nname=Seed\ncat=Pad\n",
                            ' scale="%s" scaleName="just.scl" keyboardMap="%s" keyboardMapName="a.kbm"' % (
                                attribute("Just\n3\n5/4\n3/2\n2/1\n"),
                                attribute("0\n0\n127\n60\n69\n432.0\n0\n")))}


JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64(data):
    """JUCE's base-64 text: "size." and six bits a character, lowest first."""
    bits = int.from_bytes(data, "little")
    chars = (len(data) * 8 + 5) // 6
    return ("%d." % len(data) + "".join(JUCE_BASE64[(bits >> (6 * i)) & 63] for i in range(chars))).encode()


def lv2_state():
    seeds = {name + ".txt": juce_base64(data) for name, data in host_state().items()}
    # broken: a negative size, a size past any memory, more than the text carries
    seeds.update({"negative.txt": b"-5.AAAAAAAA", "huge.txt": b"99999999999999.AAAA", "short.txt": b"7.AAAA"})
    return seeds


def scala_scale():
    nineteen = "".join("%.6f\n" % (k * 1200.0 / 19) for k in range(1, 19))
    return {"just.scl": b"! just.scl\n!\nJust major\n 7\n!\n 9/8\n 5/4\n 4/3\n 3/2 fifth\n 5/3\n 15/8\n 2/1\n",
            "nineteen.scl": ("19 equal\n19\n" + nineteen + "2/1\n").encode(),
            "tritave.scl": b"\xef\xbb\xbfTritave\r\n3\r\n435.084 cents\r\n\r\n7/3\r\n3\r\n",
            "empty_description.scl": b"\n1\n1200.0\n",
            # broken: short, a word for a pitch, a zero ratio, a huge count
            "short.scl": b"Short\n3\n100.0\n",
            "word.scl": b"Word\n2\nfifth\n2/1\n",
            "zero.scl": b"Zero\n2\n0/1\n2/1\n",
            "huge.scl": b"Huge\n99999\n100.0\n"}


def keyboard_map():
    return {"linear.kbm": b"! linear\n0\n0\n127\n60\n69\n440.0\n0\n",
            "white.kbm": b"12\n36\n96\n60\n69\n440.0\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n",
            "short.kbm": b"8\r\n0\r\n127\r\n60\r\n60\r\n261.6255653\r\n12\r\n0\r\nx\r\n",
            # broken: past the scale, a silent reference key, a negative frequency
            "past.kbm": b"1\n0\n127\n60\n60\n261.0\n0\n40\n",
            "silent.kbm": b"2\n0\n127\n60\n61\n261.0\n0\n0\nx\n",
            "negative.kbm": b"0\n0\n127\n60\n69\n-440.0\n0\n"}


def main():
    out = sys.argv[1]
    corpora = {"fuzz_bank_text": bank_text(), "fuzz_sysex": sysex(), "fuzz_midi_file": midi(),
               "fuzz_vst_presets": vst(), "fuzz_wtb": wtb(), "fuzz_audio_file": audio(),
               "fuzz_host_state": host_state(), "fuzz_scala_scale": scala_scale(),
               "fuzz_keyboard_map": keyboard_map(), "fuzz_lv2_state": lv2_state()}
    for target, files in corpora.items():
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
