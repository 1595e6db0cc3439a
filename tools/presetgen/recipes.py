"""Recipes: how a sound of each category is made. Every category has a few
variants, each a small function that a sound designer could follow by hand
(its docstring says what it does and why). A recipe draws its settings from
ranges with the seeded random source, so two presets of one recipe differ
in table, positions, envelope times, filter and modulation.

Units in the comments: envelope and filter controls are the 0..63 knobs;
modulation amounts are percent. Useful anchors of the engine:
- Env2 (amplifier) decay/release 20 ~ 0.5 s to silence, 28 ~ 2 s, 34 ~ 4 s;
  attack 10 ~ 30 ms, 20 ~ 0.4 s, 30 ~ 1 s, 40 ~ 2 s.
- Amplifier sustain 50 is about -5 dB, 40 about -11 dB, 32 about -17 dB.
- Cutoff 24 ~ 130 Hz, 31 ~ 280 Hz, 38 ~ 720 Hz, 45 ~ 2 kHz, 63 ~ 10 kHz;
  Key>Filter about 40 follows the keyboard one to one.
- Env1>Waves adds that many wave positions at full envelope; LFO>Waves
  swings about a third of its amount in positions either way.
- Env3 amount 32 is no pitch sweep; 36 a blip of half a semitone, 44 about
  six semitones, 52 about fourteen, 63 three octaves.
"""
from patch import AOWAVE, ARPDIV, ARPMODE, CHORUS, DETUNE, DLDIV, KEYMODE, PWMSRC, SUB, Patch

# Wavetable numbers by name.
T = {name: n for n, name in enumerate([
    "Resonant", "Resonant 2", "Mallet Syn", "Square Sweep", "Bellish", "Pulse Sweep", "Saw Sweep", "Mellow Saw",
    "Feedback", "Add Harm", "Reso 3 HP", "Wind Syn", "High Harm", "Clipper", "Organ Syn", "Square Saw",
    "Formant 1", "Polated", "Transient", "Electric P", "Robotic", "Strong Harm", "Perc Organ", "Clip Sweep",
    "Reso Harms", "2 Echoes", "Formant 2", "Formant Vocal", "Sync", "PWM", "Upper Waves", "Piano Sax"])}
T.update({name: 33 + n for n, name in enumerate([
    "Harm Build", "Odd Build", "Saw>Square", "Tri>Saw", "Pulse Morph", "Sine Sync", "Tri Sync", "FM 1:1",
    "FM 1:2", "FM 2:1", "FM 3:2", "Wavefold", "Chebyshev", "PD Reso", "Reso Saw", "Reso Square", "Band Sweep",
    "Vowel AEI", "Vowel OUA", "Choir", "Brass Body", "String Body", "Organ Reg", "Bell Spec", "Metal",
    "Comb Sweep", "Dark>Bright", "Digi Grit", "Pulse Train", "Ring Mod", "Sub Octave", "Digi Spectra"])})


def w(*names_and_weights):
    """{table number: weight} from "Name", weight, "Name", weight, ..."""
    pairs = zip(names_and_weights[0::2], names_and_weights[1::2])
    return {T[name]: weight for name, weight in pairs}


def pick_table(r, s, rom, extra=None):
    """A table of the recipe's lists that the bank's model has; from the extra
    tables as often as the bank's style wants."""
    if extra and s.modern and r.chance(s.extra_tables):
        return r.wpick(extra)
    allowed = {t: weight for t, weight in rom.items() if t < s.table_count()}
    return r.wpick(allowed)


def osc(p, r, s, rom, extra, start, sweep=(0, 0), sweep_decay=None):
    """Wavetable, start position and an Env1 sweep, kept inside 0..59 so that
    no modulation lands on the fixed waves at the end of a table."""
    p["wt"] = pick_table(r, s, rom, extra)
    pos = r.i(*start)
    amount = min(r.i(*sweep), 59 - pos) if sweep[1] > 0 else 0
    p.set(wavosc=pos, e1wav=max(0, amount))
    if sweep_decay is not None:
        p["e1d"] = r.i(*sweep_decay)
    return pos


def sub_layer(p, r, s, detunes, mix=(35, 55), offset=(0, 0), mode="offset"):
    """The sub oscillator (models 2.2 and 2.3): the same table a few positions
    away, detuned by cents for width or by a fifth or octave for weight."""
    if s.model == 0:
        p["oscmix"] = 50
        return
    p.set(submode=SUB[mode], detune=DETUNE[r.pick(detunes)], oscmix=r.i(*mix), wavsub=r.i(*offset))


def wheel(p, r, vibrato=(8, 16), waves=0, cutoff=0):
    """Mod wheel: vibrato through the LFO, optionally wave scanning and filter."""
    p["modosc"] = r.i(*vibrato)
    if waves:
        p["whlwav"] = r.i(waves // 2, waves)
    if cutoff:
        p["whlvcf"] = r.i(cutoff // 2, cutoff)


def touch(p, r, kind):
    """Aftertouch: brighter ("filter"), wave motion ("waves") or vibrato ("mod")."""
    if kind == "filter":
        p["atvcf"] = r.i(12, 30)
    elif kind == "waves":
        p["atwav"] = r.i(15, 35)
    elif kind == "mod":
        p["atmod"] = r.i(25, 50)


def vibrato(p, r, depth=(3, 7), rate=(40, 46), delay=(18, 32)):
    p.lfo(r.i(*rate), "triangle", r.i(*delay))
    p["lfoosc"] = r.i(*depth)
    p["lfosub"] = p["lfoosc"]


# --- modern extras --------------------------------------------------------

def analog(p, r, wave, level=(35, 60), octave=0, fine=(0, 0), sub=(0, 0), noise=(0, 0), pwm=None, lowcut=0):
    """The analog-style oscillator layered under the wavetable."""
    p.set(aoon=1, aowave=AOWAVE[wave], aolevel=r.i(*level), aooct=octave, aofine=r.i(*fine),
          aosub=r.i(*sub), aonoise=r.i(*noise), aohpf=lowcut)
    if r.chance(0.5) and sub[1] > 0:
        p["aosubo"] = 1
    if pwm is not None:
        p.set(aopw=r.i(30, 50), aopwm=r.i(*pwm), aopwms=PWMSRC[r.pick(["lfo", "lfo", "env1"])])


def unison(p, r, voices, detune, spread=(40, 90), poly=None):
    p.set(keymode=KEYMODE["unison"], univ=r.i(*voices), unidet=r.i(*detune), spread=r.i(*spread))
    if poly is not None:
        p["poly"] = poly


def chorus(p, r, mode=None, mix=(30, 55), rate=(20, 50), depth=(35, 70)):
    p.set(chon=1, chmode=CHORUS[mode or r.pick(["I", "II", "I+II", "ensemble"])], chmix=r.i(*mix),
          chrate=r.i(*rate), chdepth=r.i(*depth))


def delay(p, r, mix=(15, 30), feed=(20, 45), divs=("1/8.", "1/8", "1/4", "1/16."), sync=0.7):
    p.set(dlon=1, dlmix=r.i(*mix), dlfeed=r.i(*feed), dltone=r.i(40, 75), dlping=1 if r.chance(0.6) else 0)
    if r.chance(sync):
        p.set(dlsync=1, dldiv=DLDIV[r.pick(divs)])
    else:
        p["dltime"] = r.i(180, 600)


def reverb(p, r, mix=(15, 30), size=(45, 80), pre=(10, 40)):
    p.set(rvon=1, rvmix=r.i(*mix), rvsize=r.i(*size), rvdamp=r.i(30, 65), rvpre=r.i(*pre),
          rvwidth=r.i(70, 100))


def space(p, r, s, kinds):
    """Effects for a modern bank, as much as its style uses them: kinds names
    the ones that suit the category ("chorus", "delay", "reverb")."""
    if not s.modern:
        return
    if "chorus" in kinds and r.chance(0.6 * s.fx):
        chorus(p, r)
    if "delay" in kinds and r.chance(0.5 * s.fx):
        delay(p, r)
    if "reverb" in kinds and r.chance(0.8 * s.fx):
        reverb(p, r)
    if "bigverb" in kinds and r.chance(0.9 * s.fx):
        reverb(p, r, mix=(28, 45), size=(70, 95), pre=(20, 60))


def drift(p, r, s, amount=(8, 25)):
    if s.modern and r.chance(0.5):
        p["drift"] = r.i(*amount)


# --- categories -----------------------------------------------------------

BASS_ROM = w("Saw Sweep", 4, "Mellow Saw", 4, "Square Sweep", 3, "Resonant", 2, "Resonant 2", 2, "Square Saw", 2,
             "Feedback", 2, "Add Harm", 2, "Reso Harms", 1, "PWM", 2, "Sync", 1, "Clipper", 1, "Pulse Sweep", 2,
             "Strong Harm", 1)
BASS_EXTRA = w("Saw>Square", 2, "Reso Saw", 2, "Reso Square", 2, "Dark>Bright", 2, "Sub Octave", 3, "FM 1:1", 1,
               "FM 1:2", 1, "Wavefold", 1, "Tri>Saw", 1, "PD Reso", 1)


def bass_finger(p, r, s):
    """Finger bass: quick attack, medium decay to a moderate sustain, a short
    filter envelope for the pluck, a little key tracking."""
    osc(p, r, s, BASS_ROM, BASS_EXTRA, (4, 20), (6, 18), (10, 18))
    p.amp(0, r.i(18, 24), r.i(30, 48), r.i(5, 10), vel=r.i(30, 55))
    p.filt(r.i(22, 30), r.i(0, 14), key=r.i(10, 25), vel=r.i(10, 25))
    p.fenv(0, r.i(12, 18), r.i(6, 20), r.i(6, 12), r.i(18, 30))
    sub_layer(p, r, s, ["3ct", "6ct", "1oct", "0"], (25, 45))
    wheel(p, r, (4, 10), cutoff=30)
    if s.modern and r.chance(0.5):
        analog(p, r, r.pick(["saw", "square", "triangle"]), (30, 55), octave=-1, sub=(0, 40))
    drift(p, r, s)


def bass_synth(p, r, s):
    """Resonant synth bass: the filter envelope snaps shut quickly over a
    resonant peak; the wave envelope adds a bright edge to the attack."""
    osc(p, r, s, BASS_ROM, BASS_EXTRA, (0, 16), (12, 28), (8, 14))
    p.amp(0, r.i(16, 22), r.i(24, 44), r.i(4, 9), vel=r.i(25, 50))
    p.filt(r.i(18, 26), r.i(18, 38), key=r.i(15, 30), vel=r.i(15, 35))
    p.fenv(0, r.i(9, 15), r.i(0, 12), r.i(5, 10), r.i(26, 40))
    sub_layer(p, r, s, ["0", "3ct", "1oct"], (20, 40))
    wheel(p, r, (4, 10), cutoff=40)
    touch(p, r, "filter")
    if s.modern:
        if r.chance(0.4):
            p.set(drive=r.i(8, 30))
        if r.chance(0.3):
            p["slope"] = 1
        if r.chance(0.3):
            p.set(glide=r.i(8, 20), glmode=0, keymode=KEYMODE["mono"], poly=1)
            p.semis(0, 0, 0, 0, 0, 0, 0, 0)
    drift(p, r, s)


def bass_sub(p, r, s):
    """Sub bass: a round low end from the mellow start of a sweep table, a
    short knock of the filter envelope on top, long enough to hold a note."""
    osc(p, r, s, w("Mellow Saw", 3, "Saw Sweep", 2, "Resonant", 2, "Add Harm", 3, "Square Sweep", 2, "Feedback", 1),
        w("Harm Build", 2, "Odd Build", 2, "Sub Octave", 2, "Tri>Saw", 1), (0, 10), (0, 10), (12, 20))
    p.amp(0, r.i(24, 30), r.i(50, 60), r.i(6, 12), vel=r.i(20, 40))
    p.filt(r.i(22, 32), r.i(0, 18), key=r.i(5, 15))
    p.fenv(0, r.i(10, 18), r.i(10, 40), r.i(8, 12), r.i(6, 22))
    sub_layer(p, r, s, ["1oct", "0", "7semi"], (15, 35))
    wheel(p, r, (4, 8))
    if s.modern and r.chance(0.6):
        analog(p, r, r.pick(["triangle", "square"]), (25, 45), octave=-1, sub=(20, 50))
    p["transp"] = -12 if r.chance(0.3) else 0


def bass_octave(p, r, s):
    """Octave bass: Dual or Mono layering of the key and the octave below it;
    the lower layer carries the weight, the upper one the definition."""
    osc(p, r, s, BASS_ROM, BASS_EXTRA, (6, 22), (4, 14), (12, 18))
    if r.chance(0.5) or s.model == 0:
        p.set(keymode=KEYMODE["dual"]).semis(0, -12)
    else:
        p.set(keymode=KEYMODE["mono"], poly=1).semis(0, -12, 0, -12, 0, -12, 0, -12)
    p.amp(0, r.i(18, 24), r.i(34, 50), r.i(5, 9), vel=r.i(30, 50))
    p.filt(r.i(22, 30), r.i(4, 20), key=r.i(10, 20), vel=r.i(10, 25))
    p.fenv(0, r.i(12, 17), r.i(8, 20), r.i(6, 10), r.i(14, 26))
    sub_layer(p, r, s, ["0", "3ct"], (20, 35))
    wheel(p, r, (4, 10))
    drift(p, r, s)


def bass_pluck(p, r, s):
    """Plucked bass: no sustain, the body dies away like a muted string while
    the wave envelope closes the brightness."""
    osc(p, r, s, BASS_ROM, BASS_EXTRA, (2, 14), (14, 30), (9, 14))
    p.amp(0, r.i(20, 25), 0, r.i(10, 16), vel=r.i(40, 65))
    p.filt(r.i(22, 30), r.i(6, 24), key=r.i(15, 30), vel=r.i(15, 35))
    p.fenv(0, r.i(11, 16), 0, r.i(8, 12), r.i(20, 34))
    sub_layer(p, r, s, ["0", "6ct", "1oct"], (25, 40))
    wheel(p, r, (4, 8), cutoff=30)
    space(p, r, s, ["delay"])


LEAD_ROM = w("Saw Sweep", 3, "Square Sweep", 3, "Pulse Sweep", 3, "Square Saw", 2, "Feedback", 3, "High Harm", 2,
             "Clipper", 2, "Clip Sweep", 2, "Sync", 3, "PWM", 3, "Strong Harm", 2, "Wind Syn", 2, "Formant 1", 1,
             "Resonant 2", 1)
LEAD_EXTRA = w("Sine Sync", 3, "Tri Sync", 2, "Saw>Square", 1, "Pulse Morph", 2, "Wavefold", 2, "Reso Saw", 1,
               "FM 1:2", 1, "FM 2:1", 1, "FM 3:2", 1, "Chebyshev", 1, "Digi Grit", 1)


# Voicings of the Mono mode's eight voices: on the key, with the octave above
# or below, with a fifth.
MONO_STACKS = [(0,) * 8, (0, 0, 0, 0, 12, 12, 12, 12), (0, 0, 0, 0, -12, -12, -12, -12), (0, 0, 12, 12, 0, 0, 12, 12),
               (0, 0, 7, 7, 12, 12, 0, 0), (0, 12, 0, -12, 0, 12, 0, -12)]


def lead_mono(p, r, s):
    """Classic mono lead: the eight voices of the Mono mode stacked on the key
    and its octaves (legato, one note at a time), delayed vibrato, the wheel
    opens the waves."""
    osc(p, r, s, LEAD_ROM, LEAD_EXTRA, (12, 36), (0, 12), (16, 24))
    p.set(keymode=KEYMODE["mono"], poly=1).semis(*r.pick(MONO_STACKS))
    p.amp(r.i(0, 3), r.i(22, 30), r.i(50, 60), r.i(8, 14), vel=r.i(20, 45))
    p.filt(r.i(36, 46), r.i(4, 22), key=r.i(20, 40), vel=r.i(10, 25))
    p.fenv(r.i(0, 6), r.i(18, 26), r.i(30, 50), r.i(10, 14), r.i(8, 20))
    vibrato(p, r, (3, 6))
    wheel(p, r, (10, 18), waves=40)
    touch(p, r, "mod")
    if s.modern:
        p.set(glide=r.i(6, 24), glmode=0)
        if r.chance(0.5):
            analog(p, r, r.pick(["saw", "pulse", "sawpulse"]), (30, 55), fine=(-12, 12), pwm=(10, 40))
    space(p, r, s, ["delay", "reverb"])
    drift(p, r, s)


def lead_fifth(p, r, s):
    """Interval lead: Dual mode with a fifth or an octave above, bright wave,
    quick filter envelope for a defined attack."""
    osc(p, r, s, LEAD_ROM, LEAD_EXTRA, (16, 40), (4, 16), (14, 22))
    p.set(keymode=KEYMODE["dual"]).semis(0, r.pick([7, 12, 7, 5, 19]))
    p.amp(0, r.i(22, 30), r.i(48, 58), r.i(8, 14), vel=r.i(25, 45))
    p.filt(r.i(34, 44), r.i(8, 26), key=r.i(20, 35), vel=r.i(15, 30))
    p.fenv(0, r.i(14, 22), r.i(24, 44), r.i(10, 14), r.i(12, 24))
    vibrato(p, r, (3, 6))
    wheel(p, r, (10, 16), waves=30)
    touch(p, r, "filter")
    space(p, r, s, ["delay", "reverb"])


def lead_sync(p, r, s):
    """Sync-style lead: the wave position is swept by a fast decaying Env1 and
    by the LFO, the tearing sound of a synced oscillator."""
    osc(p, r, s, w("Sync", 5, "Feedback", 2, "Clip Sweep", 2, "High Harm", 2, "Strong Harm", 1),
        w("Sine Sync", 3, "Tri Sync", 3, "Wavefold", 1), (6, 20), (16, 32), (16, 24))
    p.amp(0, r.i(22, 30), r.i(50, 60), r.i(8, 14), vel=r.i(20, 40))
    p.filt(r.i(40, 52), r.i(0, 16), key=r.i(20, 40))
    p.fenv(0, r.i(18, 24), r.i(30, 50), r.i(10, 14), r.i(6, 16))
    p.lfo(r.i(30, 42), "triangle", r.i(10, 24))
    p["lfowav"] = r.i(8, 20)
    wheel(p, r, (10, 18), waves=50)
    p.set(keymode=KEYMODE["mono"], poly=1).semis(0, 0, 0, 0, 0, 0, 0, 0)
    if s.modern:
        p.set(glide=r.i(4, 16))
        if r.chance(0.4):
            unison(p, r, (2, 4), (15, 35), (30, 70), poly=1)
    space(p, r, s, ["delay", "reverb"])
    drift(p, r, s)


def lead_soft(p, r, s):
    """Soft lead: flute- or reed-like, slight attack, breath through the wind
    and formant tables, vibrato that comes in late."""
    osc(p, r, s, w("Wind Syn", 5, "Formant 1", 2, "Mellow Saw", 2, "Add Harm", 2, "Formant 2", 1),
        w("Odd Build", 2, "Harm Build", 2, "Brass Body", 1, "Vowel OUA", 1), (8, 30), (4, 14), (18, 26))
    p.amp(r.i(4, 10), r.i(24, 30), r.i(52, 62), r.i(10, 16), vel=r.i(30, 55))
    p.filt(r.i(38, 50), r.i(0, 10), key=r.i(25, 40), vel=r.i(10, 25))
    p.fenv(r.i(4, 10), r.i(20, 26), r.i(40, 55), r.i(12, 16), r.i(6, 14))
    vibrato(p, r, (3, 7), delay=(26, 38))
    wheel(p, r, (10, 18))
    touch(p, r, "waves")
    p.set(keymode=KEYMODE["mono"] if r.chance(0.5) else KEYMODE["poly"])
    if p["keymode"] == KEYMODE["mono"]:
        p.semis(0, 0, 0, 0, 0, 0, 0, 0)
        p["poly"] = 1
    if s.modern and r.chance(0.5):
        p.set(glide=r.i(4, 14))
    space(p, r, s, ["delay", "reverb", "chorus"])


PAD_ROM = w("Mellow Saw", 3, "Add Harm", 3, "Organ Syn", 1, "Formant 1", 2, "Polated", 2, "Formant 2", 2,
            "Formant Vocal", 2, "Strong Harm", 2, "Reso Harms", 2, "2 Echoes", 3, "Reso 3 HP", 2, "Saw Sweep", 2,
            "Wind Syn", 1, "Upper Waves", 2, "High Harm", 1)
PAD_EXTRA = w("Harm Build", 2, "Odd Build", 1, "Tri>Saw", 1, "Chebyshev", 2, "Band Sweep", 2, "Vowel AEI", 1,
              "Choir", 2, "String Body", 1, "Bell Spec", 1, "Comb Sweep", 2, "Dark>Bright", 2, "FM 1:1", 1,
              "PD Reso", 1)


def pad_warm(p, r, s):
    """Warm pad: slow swell, long release, a gently detuned sub oscillator for
    width, the filter following the amplifier."""
    osc(p, r, s, PAD_ROM, PAD_EXTRA, (6, 28), (4, 14), (24, 32))
    p.amp(r.i(20, 30), r.i(28, 36), r.i(50, 60), r.i(24, 32), vel=r.i(20, 40))
    p.filt(r.i(34, 44), r.i(0, 10), key=r.i(10, 25), vel=r.i(5, 15))
    p.fenv(r.i(22, 32), r.i(26, 34), r.i(34, 50), r.i(24, 30), r.i(6, 16))
    sub_layer(p, r, s, ["3ct", "6ct", "12ct"], (40, 55), (0, 6))
    vibrato(p, r, (1, 3), rate=(36, 44))
    wheel(p, r, (6, 12), waves=30)
    if s.modern and r.chance(0.4):
        unison(p, r, (3, 5), (20, 45), (50, 90))
    space(p, r, s, ["chorus", "bigverb"])
    drift(p, r, s)


def pad_motion(p, r, s):
    """Moving pad: a slow LFO scans the wave positions back and forth while
    the pad holds; the sub oscillator reads a different position."""
    pos = osc(p, r, s, PAD_ROM, PAD_EXTRA, (10, 34), (0, 8), (24, 32))
    p.amp(r.i(16, 28), r.i(28, 36), r.i(52, 60), r.i(24, 32), vel=r.i(20, 40))
    p.filt(r.i(36, 48), r.i(0, 14), key=r.i(10, 25))
    p.fenv(r.i(16, 28), r.i(24, 32), r.i(40, 55), r.i(22, 28), r.i(4, 12))
    p.lfo(r.i(10, 24), r.pick(["triangle", "triangle", "sawup"]), r.i(10, 30))
    p["lfowav"] = min(r.i(20, 50), 3 * min(pos, 59 - pos))
    sub_layer(p, r, s, ["0", "3ct", "6ct"], (35, 55), (3, 12))
    wheel(p, r, (6, 10))
    touch(p, r, "waves")
    if s.may_use_upper(r):
        p.set(upper=1, e1wav=r.i(20, 40))
    space(p, r, s, ["chorus", "bigverb"])


def pad_layer(p, r, s):
    """Layered pad: Dual mode with the octave (or a fifth) above, the upper
    layer thinner; slow filter envelope opening over seconds."""
    osc(p, r, s, PAD_ROM, PAD_EXTRA, (4, 24), (8, 20), (28, 36))
    p.set(keymode=KEYMODE["dual"]).semis(0, r.pick([12, 12, 7, 19, -12]))
    p.amp(r.i(18, 28), r.i(30, 38), r.i(50, 60), r.i(26, 34), vel=r.i(15, 35))
    p.filt(r.i(30, 40), r.i(4, 16), key=r.i(15, 25))
    p.fenv(r.i(28, 38), r.i(30, 36), r.i(40, 55), r.i(26, 32), r.i(10, 22))
    vibrato(p, r, (1, 3), rate=(36, 44))
    wheel(p, r, (6, 10), cutoff=30)
    space(p, r, s, ["chorus", "bigverb"])
    drift(p, r, s)


def pad_glass(p, r, s):
    """Glass pad: a bright, thin wave with a soft attack and an airy top,
    a little emphasis, released like a long ring."""
    osc(p, r, s, w("High Harm", 3, "Reso 3 HP", 3, "Reso Harms", 2, "Bellish", 2, "Strong Harm", 2, "Upper Waves", 2),
        w("Bell Spec", 2, "Chebyshev", 2, "FM 1:2", 1, "FM 3:2", 1, "Metal", 1), (14, 40), (0, 10), (26, 34))
    p.amp(r.i(14, 24), r.i(30, 38), r.i(44, 56), r.i(26, 34), vel=r.i(25, 45))
    p.filt(r.i(44, 56), r.i(6, 20), key=r.i(10, 20))
    p.fenv(r.i(10, 20), r.i(30, 36), r.i(30, 50), r.i(26, 30), r.i(4, 10))
    sub_layer(p, r, s, ["6ct", "12ct", "1oct"], (30, 50))
    p["keyvca"] = -r.i(10, 25)
    vibrato(p, r, (1, 3))
    wheel(p, r, (6, 10), waves=20)
    space(p, r, s, ["chorus", "bigverb", "delay"])


STRING_ROM = w("Saw Sweep", 4, "Mellow Saw", 4, "Square Saw", 2, "2 Echoes", 3, "Reso Harms", 1, "Add Harm", 2,
               "Strong Harm", 1, "Formant 2", 1)
STRING_EXTRA = w("String Body", 5, "Saw>Square", 1, "Comb Sweep", 2, "Dark>Bright", 2, "Harm Build", 1)


def strings_ensemble(p, r, s):
    """String ensemble: bowed attack, full sustain, long release; the sub
    oscillator detuned by cents and a light, quick vibrato make the section."""
    osc(p, r, s, STRING_ROM, STRING_EXTRA, (14, 34), (4, 12), (26, 32))
    p.amp(r.i(14, 22), r.i(28, 34), r.i(54, 62), r.i(22, 28), vel=r.i(25, 45))
    p.filt(r.i(38, 48), r.i(0, 8), key=r.i(20, 35), vel=r.i(10, 25))
    p.fenv(r.i(14, 22), r.i(26, 32), r.i(44, 56), r.i(22, 26), r.i(6, 14))
    sub_layer(p, r, s, ["6ct", "12ct", "3ct"], (40, 55), (0, 4))
    vibrato(p, r, (2, 4), rate=(42, 47), delay=(10, 24))
    wheel(p, r, (6, 12))
    touch(p, r, "filter")
    if s.modern and r.chance(0.3):
        unison(p, r, (3, 4), (25, 50), (60, 100))
    if s.modern and r.chance(0.7 * s.fx):
        chorus(p, r, "ensemble", (35, 60))
    space(p, r, s, ["reverb"])
    drift(p, r, s, (5, 15))


def strings_octaves(p, r, s):
    """Orchestra in octaves: Dual or Quad mode stacks cellos and violins an
    octave (or two) apart, the slow attack of a full section."""
    osc(p, r, s, STRING_ROM, STRING_EXTRA, (10, 30), (4, 14), (26, 32))
    if r.chance(0.5):
        p.set(keymode=KEYMODE["dual"]).semis(0, r.pick([-12, 12]))
    else:
        p.set(keymode=KEYMODE["quad"]).semis(0, -12, 12, 0)
    p.amp(r.i(18, 26), r.i(28, 34), r.i(54, 62), r.i(24, 30), vel=r.i(20, 40))
    p.filt(r.i(34, 44), r.i(0, 8), key=r.i(20, 30))
    p.fenv(r.i(18, 26), r.i(26, 32), r.i(44, 56), r.i(24, 28), r.i(6, 14))
    vibrato(p, r, (2, 4), rate=(42, 47), delay=(14, 26))
    wheel(p, r, (6, 12))
    space(p, r, s, ["chorus", "bigverb"])


def strings_slow(p, r, s):
    """Slow strings: a very soft bow, the waves brightening with Env1 as the
    note grows, a release that hangs in the room."""
    osc(p, r, s, STRING_ROM, STRING_EXTRA, (6, 20), (10, 22), (30, 36))
    p.set(e1a=r.i(26, 34))
    p.amp(r.i(26, 34), r.i(30, 36), r.i(54, 62), r.i(28, 34), vel=r.i(15, 30))
    p.filt(r.i(34, 42), r.i(0, 6), key=r.i(20, 30))
    p.set(e1vcf=r.i(8, 16), e1s=r.i(44, 56), e1r=r.i(26, 30))
    sub_layer(p, r, s, ["6ct", "12ct"], (40, 55))
    vibrato(p, r, (2, 4), rate=(40, 46), delay=(24, 34))
    wheel(p, r, (6, 12))
    space(p, r, s, ["chorus", "bigverb"])


BRASS_ROM = w("Saw Sweep", 5, "Square Sweep", 2, "Mellow Saw", 2, "Square Saw", 2, "Strong Harm", 1, "Resonant", 2,
              "Pulse Sweep", 1, "Wind Syn", 1)
BRASS_EXTRA = w("Brass Body", 5, "Saw>Square", 1, "Dark>Bright", 2, "Reso Saw", 1)


def brass_section(p, r, s):
    """Brass section: the filter swells open a little after the amplifier
    (the lip buzz before the tone), a small upward pitch blip, velocity to
    brightness."""
    osc(p, r, s, BRASS_ROM, BRASS_EXTRA, (6, 20), (8, 20), (18, 24))
    p.set(e1a=r.i(6, 12))
    p.amp(r.i(4, 10), r.i(26, 32), r.i(50, 60), r.i(12, 18), vel=r.i(30, 50))
    p.filt(r.i(28, 36), r.i(0, 12), key=r.i(20, 35), vel=r.i(20, 40))
    p.set(e1vcf=r.i(20, 32), e1s=r.i(30, 44), e1r=r.i(14, 18))
    p.pitch_env(r.i(34, 37), r.i(6, 10))
    sub_layer(p, r, s, ["3ct", "6ct", "0"], (35, 50))
    vibrato(p, r, (2, 5), delay=(24, 34))
    wheel(p, r, (8, 14), cutoff=30)
    touch(p, r, "filter")
    if s.modern and r.chance(0.4):
        analog(p, r, "saw", (30, 50), fine=(-10, 10))
    space(p, r, s, ["chorus", "reverb"])
    drift(p, r, s, (5, 20))


def brass_stab(p, r, s):
    """Brass stab: Quad mode plays a chord from one key (the chord memory of
    the period); a punchy filter envelope and a short release."""
    osc(p, r, s, BRASS_ROM, BRASS_EXTRA, (8, 22), (10, 20), (14, 20))
    p.set(keymode=KEYMODE["quad"]).semis(*r.pick([(0, 4, 7, 12), (0, 3, 7, 12), (0, 5, 7, 12), (0, 7, 12, 16),
                                                 (0, 4, 7, 11), (0, 3, 7, 10)]))
    p.amp(r.i(0, 4), r.i(20, 26), r.i(30, 45), r.i(10, 16), vel=r.i(35, 55))
    p.filt(r.i(28, 36), r.i(2, 14), key=r.i(20, 30), vel=r.i(25, 45))
    p.fenv(r.i(2, 6), r.i(14, 20), r.i(20, 35), r.i(10, 14), r.i(22, 34))
    wheel(p, r, (6, 12))
    space(p, r, s, ["reverb"])


def brass_soft(p, r, s):
    """Soft horns: mellow waves, a slow swell and a dark filter, the French
    horn side of brass; Dual mode adds the octave below for body."""
    osc(p, r, s, w("Mellow Saw", 4, "Saw Sweep", 2, "Add Harm", 2, "Wind Syn", 2),
        w("Brass Body", 4, "Harm Build", 2, "Tri>Saw", 1), (4, 16), (6, 14), (22, 28))
    p.amp(r.i(12, 18), r.i(28, 34), r.i(54, 62), r.i(16, 22), vel=r.i(30, 45))
    p.filt(r.i(30, 38), r.i(0, 8), key=r.i(20, 30), vel=r.i(15, 30))
    p.fenv(r.i(12, 18), r.i(24, 30), r.i(40, 52), r.i(16, 20), r.i(10, 20))
    if r.chance(0.5):
        p.set(keymode=KEYMODE["dual"]).semis(0, -12)
    vibrato(p, r, (2, 4), delay=(26, 36))
    wheel(p, r, (8, 12))
    space(p, r, s, ["chorus", "reverb"])


KEYS_ROM = w("Electric P", 6, "Piano Sax", 4, "Mallet Syn", 2, "Transient", 2, "Perc Organ", 1, "Bellish", 1,
             "Mellow Saw", 1, "Add Harm", 1)
KEYS_EXTRA = w("FM 1:1", 2, "FM 1:2", 2, "FM 2:1", 1, "Chebyshev", 1, "PD Reso", 2, "Bell Spec", 1)


def keys_electric(p, r, s):
    """Electric piano: bright tine attack from Env1 on the waves that mellows
    within a second, long decay, velocity to wave brightness."""
    osc(p, r, s, KEYS_ROM, KEYS_EXTRA, (2, 14), (14, 28), (18, 24))
    p.amp(0, r.i(30, 38), r.i(0, 24), r.i(14, 20), vel=r.i(45, 70))
    p.filt(r.i(44, 56), r.i(0, 6), key=r.i(15, 30), vel=r.i(10, 30))
    p.set(e1r=r.i(14, 18), e1s=0)
    p.set(velwav=r.i(15, 35), keywav=r.i(3, 10))
    sub_layer(p, r, s, ["3ct", "0", "1oct"], (20, 40))
    p["keyvca"] = -r.i(5, 20)
    p.lfo(r.i(40, 48))
    wheel(p, r, (4, 8))
    if s.modern and r.chance(0.5):
        p.set(lfovca=r.i(8, 20), spread=r.i(30, 70))
    space(p, r, s, ["chorus", "reverb"])


def keys_piano(p, r, s):
    """Piano: the hammer in the first wave positions, the tone falling from
    bright to round, no sustain, the release of a damper."""
    osc(p, r, s, w("Piano Sax", 6, "Electric P", 3, "Transient", 2, "Mallet Syn", 1) if s.model else
        w("Electric P", 5, "Transient", 3, "Mallet Syn", 2, "Bellish", 1),
        w("PD Reso", 2, "Chebyshev", 1, "FM 1:1", 1), (0, 10), (10, 24), (20, 28))
    p.amp(0, r.i(32, 40), 0, r.i(12, 18), vel=r.i(50, 75))
    p.filt(r.i(46, 58), 0, key=r.i(20, 35), vel=r.i(15, 35))
    p.set(e1r=r.i(12, 16), e1s=0, velwav=r.i(10, 30))
    p["keyvca"] = -r.i(10, 25)
    sub_layer(p, r, s, ["3ct", "0"], (25, 45))
    wheel(p, r, (3, 6))
    space(p, r, s, ["reverb"])


def keys_clav(p, r, s):
    """Stringed clavier: a nasal, bright and quickly damped pluck from the
    pulse and clipper tables, short and funky."""
    osc(p, r, s, w("Pulse Sweep", 4, "Clipper", 2, "Square Sweep", 2, "Clip Sweep", 2, "PWM", 2),
        w("Pulse Morph", 3, "Reso Square", 2), (20, 44), (6, 14), (12, 18))
    p.amp(0, r.i(24, 30), r.i(0, 16), r.i(6, 10), vel=r.i(45, 70))
    p.filt(r.i(40, 50), r.i(10, 24), key=r.i(25, 40), vel=r.i(20, 40))
    p.fenv(0, r.i(12, 18), r.i(0, 10), r.i(8, 10), r.i(16, 28))
    wheel(p, r, (4, 8), cutoff=30)
    touch(p, r, "filter")
    space(p, r, s, ["chorus"])


def keys_mallet(p, r, s):
    """Mallet keys: vibraphone- or marimba-like bars with a soft strike and
    a long ring; a slow tremolo in the modern banks."""
    osc(p, r, s, w("Mallet Syn", 6, "Bellish", 2, "Electric P", 1, "Add Harm", 1),
        w("FM 1:1", 1, "Bell Spec", 1, "PD Reso", 1), (0, 20), (8, 20), (16, 24))
    p.amp(0, r.i(30, 38), 0, r.i(20, 28), vel=r.i(45, 65))
    p.filt(r.i(48, 60), 0, key=r.i(15, 25))
    p.set(e1s=0, e1r=r.i(14, 20), velwav=r.i(10, 25))
    p["keyvca"] = -r.i(5, 20)
    p.lfo(r.i(34, 42))
    if s.modern:
        p["lfovca"] = r.i(10, 25)
    wheel(p, r, (3, 6))
    space(p, r, s, ["reverb", "delay"])


ORGAN_ROM = w("Organ Syn", 6, "Perc Organ", 4, "Add Harm", 2, "Wind Syn", 1)
ORGAN_EXTRA = w("Organ Reg", 6, "Harm Build", 1, "Odd Build", 1, "Chebyshev", 1)


def organ_drawbar(p, r, s):
    """Drawbar organ: a registration is a fixed wave position, on/off like a
    switch (no envelope shape), a quick vibrato or chorus as the scanner."""
    osc(p, r, s, ORGAN_ROM, ORGAN_EXTRA, (8, 56), (0, 0))
    p.amp(0, 30, 63, r.i(4, 10), vel=r.i(0, 15))
    p.filt(r.i(54, 63), 0, key=r.i(0, 20))
    p.set(e1vcf=0)
    p.lfo(r.i(44, 50))
    p["lfoosc"] = r.i(1, 3)
    if s.model > 0:
        p.set(submode=SUB["direct"], wavsub=r.i(4, 40), detune=DETUNE[r.pick(["1oct", "0", "7semi", "2oct"])],
              oscmix=r.i(25, 45))
    wheel(p, r, (0, 0), waves=20)
    p["modosc"] = 0
    p["modvca"] = r.i(10, 25)
    if s.modern and r.chance(0.8):
        chorus(p, r, r.pick(["I+II", "II", "I"]), (40, 65), (50, 80), (40, 70))
    space(p, r, s, ["reverb"])


def organ_percussive(p, r, s):
    """Percussive organ: the key click and the percussion stroke of the Perc
    Organ table come from a fast Env1 sweep down to the sustained register."""
    osc(p, r, s, w("Perc Organ", 6, "Organ Syn", 2), w("Organ Reg", 3, "Harm Build", 1), (0, 16), (6, 12), (8, 14))
    p.amp(0, 30, 63, r.i(4, 8), vel=r.i(0, 20))
    p.filt(r.i(54, 63), 0)
    p.set(e1vcf=0, e1s=0, e1a=0)
    p.lfo(r.i(44, 50))
    p["lfoosc"] = r.i(1, 3)
    wheel(p, r, (6, 10))
    if s.modern and r.chance(0.8):
        chorus(p, r, r.pick(["I+II", "II"]), (40, 65), (55, 85))
    space(p, r, s, ["reverb"])


def organ_reed(p, r, s):
    """Reed organ: harmonium-like, a soft wheezy attack, the Dual mode adds
    the octave, the LFO breathes in the level."""
    osc(p, r, s, w("Wind Syn", 3, "Organ Syn", 3, "Formant 1", 2, "Add Harm", 2),
        w("Organ Reg", 2, "Odd Build", 2, "Choir", 1), (10, 40), (0, 6), (22, 28))
    p.amp(r.i(6, 12), 30, r.i(58, 63), r.i(10, 16), vel=r.i(10, 30))
    p.filt(r.i(44, 56), r.i(0, 10), key=r.i(10, 25))
    p.set(e1vcf=r.i(0, 6))
    if r.chance(0.6):
        p.set(keymode=KEYMODE["dual"]).semis(0, r.pick([12, -12, 19]))
    p.lfo(r.i(30, 40))
    p["lfovca"] = r.i(5, 14)
    wheel(p, r, (4, 8))
    space(p, r, s, ["chorus", "reverb"])


BELL_ROM = w("Bellish", 6, "Mallet Syn", 2, "High Harm", 3, "Strong Harm", 2, "Reso Harms", 2, "Reso 3 HP", 2,
             "Add Harm", 1)
BELL_EXTRA = w("Bell Spec", 5, "Metal", 3, "Ring Mod", 3, "FM 1:2", 2, "FM 3:2", 2, "FM 2:1", 1, "Chebyshev", 1)


def bell_struck(p, r, s):
    """Struck bell: instant attack, long exponential decay, a high partial
    that fades faster than the body (Env1 on the waves)."""
    osc(p, r, s, BELL_ROM, BELL_EXTRA, (6, 40), (6, 18), (20, 28))
    p.amp(0, r.i(32, 38), 0, r.i(28, 36), vel=r.i(40, 65))
    p.filt(r.i(50, 63), 0, key=r.i(10, 20), vel=r.i(10, 25))
    p.set(e1s=0, e1r=r.i(20, 26), velwav=r.i(5, 20))
    sub_layer(p, r, s, ["1oct", "2oct", "7semi", "12ct"], (25, 45), (0, 10))
    p["keyvca"] = -r.i(10, 25)
    wheel(p, r, (3, 6))
    space(p, r, s, ["reverb", "delay", "chorus"])


def bell_interval(p, r, s):
    """Bell in intervals: Dual mode adds a twelfth or two octaves, the partial
    that makes tubular bells and glockenspiels ring."""
    osc(p, r, s, BELL_ROM, BELL_EXTRA, (10, 44), (4, 14), (18, 26))
    p.set(keymode=KEYMODE["dual"]).semis(0, r.pick([19, 24, 12, 28, 31]))
    p.amp(0, r.i(30, 38), 0, r.i(26, 34), vel=r.i(45, 65))
    p.filt(r.i(52, 63), 0, key=r.i(10, 20))
    p.set(e1s=0)
    p["keyvca"] = -r.i(15, 30)
    wheel(p, r, (3, 6))
    space(p, r, s, ["reverb", "delay"])


def bell_soft(p, r, s):
    """Soft chime: a short swell of a few milliseconds takes the hardness off
    the strike; the LFO shimmers the waves while it rings."""
    pos = osc(p, r, s, BELL_ROM, BELL_EXTRA, (10, 40), (0, 8), (20, 28))
    p.amp(r.i(4, 8), r.i(30, 36), 0, r.i(28, 34), vel=r.i(30, 55))
    p.filt(r.i(48, 60), r.i(0, 10), key=r.i(10, 20))
    p.set(e1s=0)
    p.lfo(r.i(36, 46))
    p["lfowav"] = min(r.i(6, 16), 3 * min(pos, 59 - pos))
    sub_layer(p, r, s, ["6ct", "12ct", "1oct"], (30, 50))
    wheel(p, r, (3, 6))
    space(p, r, s, ["reverb", "chorus"])


PLUCK_ROM = w("Mallet Syn", 3, "Saw Sweep", 3, "Mellow Saw", 2, "Square Sweep", 2, "Pulse Sweep", 2, "Electric P", 1,
              "Transient", 2, "Square Saw", 1, "Clipper", 1, "Resonant", 2, "Sync", 1)
PLUCK_EXTRA = w("Sine Sync", 1, "Reso Saw", 2, "Reso Square", 2, "PD Reso", 2, "Comb Sweep", 2, "Pulse Train", 2,
                "FM 1:1", 1)


def pluck_string(p, r, s):
    """Plucked string: bright at the pick, the filter and the wave envelope
    fall together, nothing sustains; the harp and guitar end of the family."""
    osc(p, r, s, PLUCK_ROM, PLUCK_EXTRA, (4, 20), (14, 30), (10, 16))
    p.amp(0, r.i(22, 28), 0, r.i(14, 20), vel=r.i(45, 65))
    p.filt(r.i(30, 40), r.i(0, 16), key=r.i(25, 40), vel=r.i(15, 35))
    p.fenv(0, r.i(11, 16), 0, r.i(12, 16), r.i(18, 30))
    sub_layer(p, r, s, ["3ct", "6ct", "1oct"], (25, 45))
    wheel(p, r, (4, 8))
    space(p, r, s, ["delay", "reverb", "chorus"])


def pluck_synth(p, r, s):
    """Synth pluck: a snappy resonant filter decay over a square or saw, the
    staple of sequenced lines."""
    osc(p, r, s, PLUCK_ROM, PLUCK_EXTRA, (10, 30), (0, 10), (10, 14))
    p.amp(0, r.i(18, 24), 0, r.i(12, 18), vel=r.i(40, 60))
    p.filt(r.i(22, 32), r.i(16, 34), key=r.i(25, 40), vel=r.i(20, 40))
    p.fenv(0, r.i(9, 14), 0, r.i(10, 14), r.i(26, 40))
    sub_layer(p, r, s, ["0", "3ct", "7semi"], (20, 40))
    wheel(p, r, (4, 8), cutoff=30)
    if s.modern and r.chance(0.4):
        analog(p, r, r.pick(["saw", "square"]), (30, 50))
    space(p, r, s, ["delay", "reverb"])


def pluck_drop(p, r, s):
    """Droplet: a very short, pitched tick with a downward pitch flick, like
    water or a kalimba tine, ringing briefly."""
    osc(p, r, s, w("Mallet Syn", 3, "Bellish", 2, "Strong Harm", 1, "Transient", 2, "Electric P", 1),
        w("FM 1:1", 2, "Bell Spec", 1, "PD Reso", 1), (10, 40), (6, 18), (8, 12))
    p.amp(0, r.i(20, 26), 0, r.i(18, 24), vel=r.i(45, 65))
    p.filt(r.i(48, 60), r.i(0, 12), key=r.i(15, 25))
    p.set(e1s=0)
    p.pitch_env(r.i(38, 44), r.i(4, 8))
    wheel(p, r, (3, 6))
    space(p, r, s, ["delay", "reverb"])


SYNTH_ROM = w("Resonant", 2, "Resonant 2", 2, "Square Sweep", 2, "Pulse Sweep", 2, "Saw Sweep", 3, "Feedback", 2,
              "Square Saw", 2, "Polated", 2, "Strong Harm", 1, "Reso Harms", 2, "Sync", 1, "PWM", 3, "Clip Sweep", 1,
              "Add Harm", 1, "Upper Waves", 1)
SYNTH_EXTRA = w("Saw>Square", 2, "Pulse Morph", 2, "Tri Sync", 1, "Wavefold", 1, "PD Reso", 1, "Reso Saw", 1,
                "Reso Square", 1, "Dark>Bright", 1, "Digi Spectra", 1, "FM 2:1", 1)


def synth_poly(p, r, s):
    """Poly synth: the all-rounder; medium attack and decay, a filter envelope
    with some sustain, the wave envelope giving each chord a bloom."""
    osc(p, r, s, SYNTH_ROM, SYNTH_EXTRA, (4, 30), (6, 20), (18, 26))
    p.amp(r.i(0, 8), r.i(24, 32), r.i(40, 56), r.i(14, 22), vel=r.i(30, 50))
    p.filt(r.i(30, 42), r.i(4, 22), key=r.i(20, 35), vel=r.i(15, 30))
    p.fenv(r.i(0, 10), r.i(18, 26), r.i(24, 44), r.i(14, 20), r.i(14, 28))
    sub_layer(p, r, s, ["3ct", "6ct", "0", "1oct"], (30, 50), (0, 8))
    vibrato(p, r, (1, 3))
    wheel(p, r, (6, 12), waves=30)
    touch(p, r, "filter")
    if s.modern and r.chance(0.4):
        analog(p, r, r.pick(["saw", "pulse", "sawpulse"]), (30, 50), fine=(-15, 15), pwm=(10, 40))
    space(p, r, s, ["chorus", "reverb", "delay"])
    drift(p, r, s)


def synth_chord(p, r, s):
    """Chord synth: Quad mode plays a fixed chord (minor seventh, sus or
    fifths) from each key for stabs and house-style comping."""
    osc(p, r, s, SYNTH_ROM, SYNTH_EXTRA, (6, 28), (8, 20), (14, 20))
    p.set(keymode=KEYMODE["quad"]).semis(*r.pick([(0, 3, 7, 10), (0, 5, 7, 12), (0, 7, 12, 19), (0, 4, 7, 11),
                                                 (0, 3, 7, 14), (0, 2, 7, 12), (0, 5, 10, 15)]))
    p.amp(0, r.i(18, 26), r.i(10, 36), r.i(10, 18), vel=r.i(35, 55))
    p.filt(r.i(30, 40), r.i(6, 24), key=r.i(20, 30), vel=r.i(15, 35))
    p.fenv(0, r.i(12, 20), r.i(10, 30), r.i(10, 14), r.i(18, 32))
    wheel(p, r, (4, 10), cutoff=30)
    space(p, r, s, ["delay", "reverb", "chorus"])


def synth_pwm(p, r, s):
    """Pulse-width synth: the LFO moves the PWM table's width, the sound of
    a pulse wave breathing; bright and wide."""
    pos = osc(p, r, s, w("PWM", 6, "Pulse Sweep", 3, "Square Saw", 1), w("Pulse Morph", 4, "Pulse Train", 1),
              (14, 40), (0, 0))
    p.amp(r.i(0, 10), r.i(26, 32), r.i(48, 58), r.i(16, 22), vel=r.i(25, 45))
    p.filt(r.i(36, 48), r.i(0, 14), key=r.i(20, 30))
    p.fenv(r.i(0, 8), r.i(20, 28), r.i(30, 48), r.i(16, 20), r.i(8, 18))
    p.lfo(r.i(24, 36))
    p["lfowav"] = min(r.i(20, 45), 3 * min(pos, 59 - pos))
    sub_layer(p, r, s, ["6ct", "12ct"], (40, 55), (2, 8))
    wheel(p, r, (6, 12))
    if s.modern and r.chance(0.5):
        analog(p, r, "pulse", (30, 50), pwm=(20, 60))
    space(p, r, s, ["chorus", "reverb"])


def synth_digital(p, r, s):
    """Digital synth: a hard, glassy wave with a short wave sweep and a touch
    of 8-bit grit; velocity pushes the waves."""
    osc(p, r, s, w("High Harm", 2, "Strong Harm", 2, "Reso Harms", 2, "Clipper", 2, "Robotic", 1, "Feedback", 2,
                   "Polated", 2), w("Digi Spectra", 3, "Digi Grit", 2, "FM 3:2", 1, "Chebyshev", 1, "Ring Mod", 1),
        (8, 36), (10, 22), (14, 22))
    p.amp(0, r.i(24, 30), r.i(36, 52), r.i(14, 20), vel=r.i(35, 55))
    p.filt(r.i(44, 58), r.i(0, 12), key=r.i(15, 25))
    p.set(e1s=r.i(0, 20), velwav=r.i(15, 35))
    sub_layer(p, r, s, ["1oct", "7semi", "12ct"], (25, 45))
    wheel(p, r, (6, 10), waves=30)
    space(p, r, s, ["delay", "reverb"])


SWEEP_ROM = w("Resonant", 3, "Resonant 2", 3, "Square Sweep", 3, "Pulse Sweep", 2, "Saw Sweep", 2, "Reso 3 HP", 2,
              "Clipper", 2, "Formant 1", 2, "Robotic", 1, "Clip Sweep", 2, "Reso Harms", 3, "Formant 2", 2,
              "Sync", 2, "PWM", 2, "Polated", 2, "2 Echoes", 2, "Upper Waves", 2)
SWEEP_EXTRA = w("Reso Saw", 2, "Reso Square", 2, "Band Sweep", 3, "Comb Sweep", 3, "Dark>Bright", 2, "Digi Grit", 1,
                "Sine Sync", 1, "Wavefold", 1, "Vowel AEI", 1, "PD Reso", 1)


def sweep_envelope(p, r, s):
    """Envelope sweep: a slow Env1 attack carries the wave position across
    most of the table while the note holds, then falls back on release."""
    osc(p, r, s, SWEEP_ROM, SWEEP_EXTRA, (0, 10), (36, 55))
    p.set(e1a=r.i(26, 40), e1d=r.i(30, 40), e1s=r.i(30, 56), e1r=r.i(26, 32))
    p.amp(r.i(6, 16), r.i(30, 36), r.i(54, 62), r.i(22, 30), vel=r.i(20, 40))
    p.filt(r.i(36, 48), r.i(6, 24), key=r.i(15, 30))
    p["e1vcf"] = r.i(4, 14)
    sub_layer(p, r, s, ["3ct", "6ct", "1oct"], (30, 50), (0, 10))
    wheel(p, r, (6, 10))
    if s.may_use_upper(r):
        p.set(upper=1, e1wav=r.i(50, 63))
    space(p, r, s, ["chorus", "bigverb", "delay"])


def sweep_lfo(p, r, s):
    """LFO sweep: a slow triangle or ramp scans the table over several seconds;
    the filter breathes along with a second, slower motion of its own."""
    pos = r.i(22, 36)
    osc(p, r, s, SWEEP_ROM, SWEEP_EXTRA, (pos, pos), (0, 0))
    p.amp(r.i(8, 18), r.i(30, 36), r.i(54, 62), r.i(22, 30), vel=r.i(20, 40))
    p.lfo(r.i(6, 20), r.pick(["triangle", "triangle", "sawup", "sawdown"]), r.i(0, 20))
    p["lfowav"] = min(r.i(50, 90), 3 * min(pos, 59 - pos))
    p.filt(r.i(36, 46), r.i(10, 30), key=r.i(15, 30))
    p["lfovcf"] = r.i(10, 30)
    p.fenv(r.i(10, 20), r.i(28, 34), r.i(40, 56), r.i(22, 28), r.i(6, 14))
    sub_layer(p, r, s, ["6ct", "12ct", "0"], (35, 55), (4, 16))
    wheel(p, r, (6, 10))
    space(p, r, s, ["chorus", "bigverb", "delay"])


def sweep_filter(p, r, s):
    """Filter sweep: a high emphasis rides a long filter envelope over a rich
    wave; the wave envelope follows more gently."""
    osc(p, r, s, SWEEP_ROM, SWEEP_EXTRA, (10, 30), (6, 20))
    p.set(e1a=r.i(24, 36))
    p.amp(r.i(10, 20), r.i(30, 36), r.i(54, 62), r.i(22, 30), vel=r.i(20, 40))
    p.filt(r.i(20, 30), r.i(30, 46), key=r.i(15, 30))
    p.set(e1d=r.i(30, 38), e1s=r.i(20, 40), e1r=r.i(24, 30), e1vcf=r.i(24, 36))
    sub_layer(p, r, s, ["6ct", "12ct"], (35, 55))
    wheel(p, r, (6, 10), cutoff=40)
    space(p, r, s, ["chorus", "bigverb", "delay"])


VOX_ROM = w("Formant Vocal", 6, "Formant 1", 3, "Formant 2", 3, "Robotic", 2, "Wind Syn", 1)
VOX_EXTRA = w("Vowel AEI", 4, "Vowel OUA", 4, "Choir", 5)


def vox_choir(p, r, s):
    """Choir: sung vowels with a soft attack, the slow LFO drifting between
    neighbouring vowels, a gentle vibrato that arrives late."""
    pos = osc(p, r, s, VOX_ROM, VOX_EXTRA, (8, 40), (0, 8), (26, 32))
    p.amp(r.i(14, 24), r.i(30, 36), r.i(54, 62), r.i(22, 30), vel=r.i(20, 40))
    p.filt(r.i(42, 54), r.i(0, 10), key=r.i(15, 25))
    p.fenv(r.i(14, 22), r.i(26, 32), r.i(44, 56), r.i(22, 26), r.i(4, 10))
    p.lfo(r.i(12, 24))
    p["lfowav"] = min(r.i(8, 20), 3 * min(pos, 59 - pos))
    p["lfoosc"] = r.i(1, 3)
    sub_layer(p, r, s, ["6ct", "12ct", "3ct"], (40, 55), (1, 4))
    wheel(p, r, (6, 12))
    if s.modern and r.chance(0.5):
        unison(p, r, (3, 5), (20, 40), (50, 90))
    space(p, r, s, ["chorus", "bigverb"])


def vox_vowel(p, r, s):
    """Vowel lead: a single voice saying a vowel that changes with the wheel
    and with velocity, like a mouth opening."""
    osc(p, r, s, VOX_ROM, VOX_EXTRA, (0, 24), (10, 24), (22, 30))
    p.set(e1a=r.i(6, 16), e1s=r.i(20, 40))
    p.amp(r.i(4, 12), r.i(28, 34), r.i(52, 62), r.i(14, 22), vel=r.i(30, 50))
    p.filt(r.i(44, 56), r.i(0, 8), key=r.i(15, 25))
    p["velwav"] = r.i(15, 30)
    vibrato(p, r, (3, 6), delay=(20, 32))
    wheel(p, r, (8, 12), waves=40)
    touch(p, r, "waves")
    space(p, r, s, ["delay", "reverb"])


def vox_robot(p, r, s):
    """Talking machine: the Robotic and formant tables stepped by a square or
    ramp LFO so the voice chatters in syllables."""
    pos = osc(p, r, s, w("Robotic", 6, "Formant Vocal", 2, "Formant 2", 2),
              w("Vowel AEI", 2, "Vowel OUA", 2, "Digi Spectra", 1), (14, 40), (0, 0))
    p.amp(r.i(0, 6), r.i(28, 34), r.i(52, 62), r.i(12, 20), vel=r.i(25, 45))
    p.filt(r.i(44, 56), r.i(0, 12), key=r.i(15, 25))
    p.lfo(r.i(30, 44), r.pick(["square", "sawdown", "sawup"]), 0, sync=True)
    p["lfowav"] = min(r.i(24, 50), 3 * min(pos, 59 - pos))
    wheel(p, r, (4, 8))
    space(p, r, s, ["delay", "reverb"])


ATMO_ROM = w("2 Echoes", 3, "Reso 3 HP", 3, "High Harm", 2, "Formant 2", 2, "Robotic", 1, "Reso Harms", 2,
             "Polated", 2, "Feedback", 2, "Upper Waves", 3, "Wind Syn", 2, "Bellish", 1)
ATMO_EXTRA = w("Metal", 3, "Comb Sweep", 3, "Digi Grit", 2, "Ring Mod", 2, "Digi Spectra", 2, "Band Sweep", 2,
               "Choir", 1, "Wavefold", 1)


def atmo_drone(p, r, s):
    """Drone: a very slow attack and release, two slow motions (the LFO on
    the waves and Env1 on the filter) that never line up."""
    pos = osc(p, r, s, ATMO_ROM, ATMO_EXTRA, (12, 40), (0, 10), (34, 40))
    p.amp(r.i(26, 34), r.i(34, 40), r.i(56, 63), r.i(30, 38), vel=r.i(10, 30))
    p.filt(r.i(30, 44), r.i(10, 30), key=r.i(10, 20))
    p.fenv(r.i(34, 44), r.i(34, 40), r.i(30, 50), r.i(30, 34), r.i(8, 20))
    p.lfo(r.i(2, 12), r.pick(["triangle", "sawup"]))
    p["lfowav"] = min(r.i(20, 60), 3 * min(pos, 59 - pos))
    sub_layer(p, r, s, ["12ct", "24ct", "7semi", "1oct"], (40, 55), (4, 20))
    if s.model == 0 or r.chance(0.4):
        p.set(keymode=KEYMODE["dual"]).semis(0, r.pick([-12, 7, 12, -5]))
    wheel(p, r, (6, 10), waves=30)
    if s.may_use_upper(r):
        p["upper"] = 1
    if s.modern and r.chance(0.4):
        analog(p, r, r.pick(["saw", "triangle"]), (10, 25), noise=(10, 35), lowcut=r.i(1, 3))
    space(p, r, s, ["bigverb", "delay", "chorus"])


def atmo_texture(p, r, s):
    """Texture: thin, high and eerie; resonant emphasis on a hollow table, the
    pitch wandering slightly with the LFO, and a very long release."""
    pos = osc(p, r, s, ATMO_ROM, ATMO_EXTRA, (16, 44), (0, 14), (30, 38))
    p.amp(r.i(20, 32), r.i(32, 38), r.i(50, 60), r.i(32, 38), vel=r.i(15, 35))
    p.filt(r.i(40, 52), r.i(24, 44), key=r.i(10, 20))
    p.fenv(r.i(20, 30), r.i(32, 38), r.i(30, 50), r.i(30, 34), r.i(6, 16))
    p.lfo(r.i(4, 16), r.pick(["triangle", "sawdown"]), r.i(10, 30))
    p.set(lfoosc=r.i(2, 6), lfovcf=r.i(10, 25))
    p["lfowav"] = min(r.i(10, 30), 3 * min(pos, 59 - pos))
    sub_layer(p, r, s, ["24ct", "7semi", "2oct"], (30, 50), (6, 20))
    p["keyvca"] = -r.i(10, 30)
    wheel(p, r, (6, 10))
    space(p, r, s, ["bigverb", "delay"])


def atmo_cold(p, r, s):
    """Cold air: the 8-bit converter and a fast, shallow LFO on the waves give
    a grainy shimmer; Quad mode spreads a wide open voicing."""
    pos = osc(p, r, s, ATMO_ROM, ATMO_EXTRA, (10, 36), (0, 6), (30, 36))
    p["bits"] = 0
    p.amp(r.i(24, 34), r.i(32, 38), r.i(54, 62), r.i(30, 36), vel=r.i(10, 30))
    p.filt(r.i(36, 48), r.i(6, 20), key=r.i(10, 20))
    p.fenv(r.i(24, 34), r.i(32, 38), r.i(40, 55), r.i(28, 32), r.i(6, 14))
    p.set(keymode=KEYMODE["quad"]).semis(*r.pick([(0, 7, 12, 19), (0, 5, 12, 17), (0, 12, 19, 24), (0, -12, 7, 14)]))
    p.lfo(r.i(44, 54))
    p["lfowav"] = min(r.i(4, 10), 3 * min(pos, 59 - pos))
    wheel(p, r, (6, 10))
    space(p, r, s, ["bigverb", "chorus"])


ARP_ROM = w("Saw Sweep", 3, "Square Sweep", 3, "Pulse Sweep", 2, "Mallet Syn", 3, "Resonant", 2, "Sync", 2, "PWM", 2,
            "Electric P", 1, "Transient", 1, "Bellish", 1, "Reso Harms", 1, "Clipper", 1)
ARP_EXTRA = w("Reso Saw", 2, "Reso Square", 2, "PD Reso", 2, "FM 1:1", 1, "Pulse Train", 2, "Digi Grit", 1,
              "Sine Sync", 1)


def arp_pattern(p, r, s, rate_div):
    """The arpeggiator in sync with the host, with its mode and range."""
    p.set(arpon=1, arpmode=ARPMODE[r.wpick({"up": 4, "updown": 3, "down": 2, "random": 1, "played": 2})],
          arprange=r.wpick({0: 2, 1: 3, 2: 2, 3: 1}), arpsync=1, arpdiv=ARPDIV[rate_div])


def arp_pluck(p, r, s):
    """Arpeggio pluck: short filter blips stepping in sixteenths over two or
    three octaves, a synced echo filling the gaps."""
    osc(p, r, s, ARP_ROM, ARP_EXTRA, (6, 30), (8, 20), (10, 14))
    arp_pattern(p, r, s, r.pick(["1/16", "1/16", "1/8", "1/16T"]))
    p.amp(0, r.i(16, 22), 0, r.i(10, 14), vel=r.i(20, 40))
    p.filt(r.i(26, 36), r.i(10, 30), key=r.i(25, 40))
    p.fenv(0, r.i(9, 14), 0, r.i(10, 12), r.i(20, 34))
    sub_layer(p, r, s, ["0", "1oct", "7semi"], (20, 40))
    wheel(p, r, (4, 8), cutoff=40)
    if r.chance(0.8):
        delay(p, r, (15, 30), (25, 45), ("1/8.", "1/8", "1/16."), sync=1.0)
    space(p, r, s, ["reverb"])


def arp_bell(p, r, s):
    """Arpeggio bells: a ringing mallet or bell in eighths, each step ringing
    into the next."""
    osc(p, r, s, w("Mallet Syn", 4, "Bellish", 3, "High Harm", 2, "Electric P", 1),
        w("Bell Spec", 3, "FM 1:2", 2, "FM 3:2", 1, "Metal", 1), (10, 36), (6, 16), (14, 20))
    arp_pattern(p, r, s, r.pick(["1/8", "1/16", "1/8T"]))
    p.amp(0, r.i(24, 30), 0, r.i(22, 28), vel=r.i(20, 40))
    p.filt(r.i(50, 62), 0, key=r.i(10, 20))
    p.set(e1s=0)
    p["keyvca"] = -r.i(10, 20)
    wheel(p, r, (3, 6))
    space(p, r, s, ["delay", "reverb"])


def arp_bass(p, r, s):
    """Arpeggio bass: a tight resonant bass bouncing between the held notes and
    their octave, for driving pulse lines."""
    osc(p, r, s, BASS_ROM, BASS_EXTRA, (4, 20), (10, 22), (8, 12))
    p.set(arpon=1, arpmode=ARPMODE[r.pick(["up", "updown", "played"])], arprange=r.pick([0, 1]), arpsync=1,
          arpdiv=ARPDIV[r.pick(["1/16", "1/8", "1/16"])])
    p.amp(0, r.i(16, 22), r.i(0, 20), r.i(6, 10), vel=r.i(20, 40))
    p.filt(r.i(20, 28), r.i(16, 34), key=r.i(15, 30))
    p.fenv(0, r.i(9, 13), 0, r.i(6, 10), r.i(24, 36))
    if r.chance(0.5):
        analog(p, r, r.pick(["saw", "square"]), (30, 50), octave=-1)
    p["transp"] = -12
    wheel(p, r, (4, 8), cutoff=40)


def arp_free(p, r, s):
    """Free-running arpeggio: not tied to the tempo, random or up/down at a
    rate of its own, for ambient sparkle under long reverbs."""
    osc(p, r, s, ARP_ROM, ARP_EXTRA, (10, 36), (6, 16), (12, 18))
    p.set(arpon=1, arpmode=ARPMODE[r.pick(["random", "updown", "up"])], arprange=r.pick([1, 2, 3]),
          arpsync=0, arprate=r.i(14, 24))
    p.amp(0, r.i(22, 28), 0, r.i(18, 24), vel=r.i(20, 40))
    p.filt(r.i(40, 54), r.i(0, 14), key=r.i(15, 30))
    p.set(e1s=0)
    wheel(p, r, (4, 8))
    reverb(p, r, (25, 40), (60, 90))
    if r.chance(0.6):
        delay(p, r, (15, 30), (30, 50), sync=0.0)


PERC_ROM = w("Transient", 4, "Mallet Syn", 3, "Clipper", 2, "Sync", 2, "Feedback", 2, "High Harm", 2, "Robotic", 1,
             "Bellish", 1, "Square Sweep", 1, "Strong Harm", 1)
PERC_EXTRA = w("Metal", 4, "Digi Grit", 3, "Ring Mod", 3, "Pulse Train", 2, "FM 1:1", 1, "FM 2:1", 1, "Wavefold", 1)


def perc_drum(p, r, s):
    """Tuned drum: Env3 drops the pitch by several semitones in a few tens of
    milliseconds over a short amplifier decay, a tom or kick of the period."""
    osc(p, r, s, PERC_ROM, PERC_EXTRA, (0, 16), (8, 24), (6, 10))
    p.amp(0, r.i(18, 24), 0, r.i(12, 18), vel=r.i(50, 75))
    p.filt(r.i(34, 48), r.i(0, 16), key=r.i(10, 25), vel=r.i(15, 35))
    p.fenv(0, r.i(8, 12), 0, r.i(8, 10), r.i(14, 26))
    p.pitch_env(r.i(44, 54), r.i(8, 14))
    sub_layer(p, r, s, ["0", "7semi", "1oct"], (20, 40), (0, 10))
    if s.modern and r.chance(0.4):
        analog(p, r, "triangle", (30, 50), noise=(5, 20))
    space(p, r, s, ["reverb"])


def perc_metal(p, r, s):
    """Metallic hit: a cymbal- or cowbell-like clang from the inharmonic and
    high tables, Dual mode at an odd interval, a fast decay."""
    osc(p, r, s, w("High Harm", 3, "Clipper", 2, "Bellish", 2, "Feedback", 2, "Strong Harm", 1, "Reso 3 HP", 2),
        w("Metal", 4, "Ring Mod", 3, "FM 3:2", 1), (30, 58), (0, 0))
    p.set(keymode=KEYMODE["dual"]).semis(0, r.pick([6, 11, 13, 18]))
    p.amp(0, r.i(18, 24), 0, r.i(12, 20), vel=r.i(50, 75))
    p.filt(r.i(52, 63), r.i(0, 14), vel=r.i(10, 25))
    p.set(e1vcf=0)
    if s.modern and r.chance(0.6):
        analog(p, r, "square", (10, 25), noise=(20, 50), lowcut=3)
    space(p, r, s, ["reverb"])


CLICK_ROM = w("Transient", 4, "Mallet Syn", 3, "Clipper", 2, "Sync", 2, "Bellish", 2, "Square Sweep", 1,
              "Strong Harm", 1)


def perc_click(p, r, s):
    """Click and knock: the bright end of a transient or metallic table for a
    woodblock, rimshot or clave, a short pitch flick and little body."""
    p["wt"] = pick_table(r, s, CLICK_ROM, PERC_EXTRA)
    p.set(wavosc=r.i(40, 58), e1wav=0)
    p.amp(0, r.i(20, 25), 0, r.i(10, 14), vel=r.i(50, 75))
    p.filt(r.i(44, 58), r.i(4, 18), key=r.i(15, 30))
    p.fenv(0, r.i(6, 10), 0, 6, r.i(10, 20))
    p.pitch_env(r.i(38, 46), r.i(4, 8))
    space(p, r, s, ["reverb"])


def perc_mallet(p, r, s):
    """Tuned percussion: marimba, log drum or steel-pan strokes from the mallet
    and bell tables, a quick but tonal decay."""
    osc(p, r, s, w("Mallet Syn", 5, "Bellish", 2, "Transient", 2, "Electric P", 1),
        w("FM 1:1", 2, "PD Reso", 2, "Bell Spec", 1), (0, 24), (8, 20), (8, 12))
    p.amp(0, r.i(20, 26), 0, r.i(14, 20), vel=r.i(45, 70))
    p.filt(r.i(48, 60), 0, key=r.i(15, 25))
    p.set(e1s=0)
    p.pitch_env(r.i(33, 36), r.i(4, 6))
    space(p, r, s, ["reverb"])


FX_ROM = w("Robotic", 3, "Feedback", 2, "Clipper", 2, "Sync", 2, "High Harm", 2, "Reso 3 HP", 2, "Upper Waves", 2,
           "Transient", 1, "2 Echoes", 2, "Clip Sweep", 2, "Formant 2", 1)
FX_EXTRA = w("Digi Grit", 3, "Ring Mod", 3, "Metal", 2, "Digi Spectra", 2, "Wavefold", 2, "Comb Sweep", 2,
             "Sine Sync", 1)


def fx_zap(p, r, s):
    """Zap: a huge Env3 pitch dive over a bright wave, the laser of arcade
    machines; short or long."""
    osc(p, r, s, FX_ROM, FX_EXTRA, (10, 40), (10, 19), (14, 22))
    p.amp(0, r.i(22, 30), r.i(0, 30), r.i(14, 22), vel=r.i(30, 50))
    p.filt(r.i(44, 58), r.i(10, 30))
    p.pitch_env(r.i(56, 63), r.i(14, 24))
    space(p, r, s, ["delay", "reverb"])


def fx_siren(p, r, s):
    """Siren and trill: the LFO swings the pitch by several semitones (triangle
    for a siren, square for a two-tone alarm or a trill)."""
    osc(p, r, s, FX_ROM, FX_EXTRA, (10, 44), (0, 10), (20, 28))
    p.amp(r.i(0, 6), r.i(28, 34), r.i(52, 62), r.i(16, 24), vel=r.i(20, 40))
    p.filt(r.i(44, 58), r.i(6, 24))
    p.lfo(r.i(26, 48), r.pick(["triangle", "square", "sawdown", "sawup"]), 0, sync=True)
    p.set(lfoosc=r.i(25, 70), lfosub=r.i(25, 70))
    space(p, r, s, ["delay", "reverb"])


def fx_machine(p, r, s):
    """Machine: a square LFO steps the waves like sample and hold, the filter
    screams on high emphasis, the pitch is bent by a slow Env3."""
    pos = osc(p, r, s, FX_ROM, FX_EXTRA, (16, 40), (0, 0))
    p.amp(r.i(0, 10), r.i(28, 34), r.i(50, 62), r.i(18, 26), vel=r.i(20, 40))
    p.filt(r.i(30, 44), r.i(36, 54), key=r.i(20, 35))
    p.lfo(r.i(40, 54), "square", 0)
    p.set(lfowav=min(r.i(30, 70), 3 * min(pos, 59 - pos)), lfovcf=r.i(20, 50))
    p.pitch_env(r.pick([r.i(16, 26), r.i(40, 48)]), r.i(24, 34), attack=r.i(10, 24))
    space(p, r, s, ["delay", "reverb"])


def fx_space(p, r, s):
    """Space noise: Dual mode a tritone apart, slow rising pitch envelope and
    upper waves, a sound for the end of a film."""
    osc(p, r, s, FX_ROM, FX_EXTRA, (6, 30), (20, 40))
    p.set(e1a=r.i(30, 40), e1d=r.i(34, 40), e1s=r.i(30, 50), e1r=r.i(30, 34))
    p.set(keymode=KEYMODE["dual"]).semis(0, r.pick([6, -6, 11, 13]))
    p.amp(r.i(16, 28), r.i(32, 38), r.i(52, 62), r.i(30, 38), vel=r.i(15, 35))
    p.filt(r.i(40, 52), r.i(20, 40))
    p.pitch_env(r.i(20, 28), r.i(34, 40), attack=r.i(30, 40))
    if s.may_use_upper(r):
        p["upper"] = 1
    if s.modern and r.chance(0.5):
        analog(p, r, "saw", (10, 25), noise=(20, 50), lowcut=2)
    space(p, r, s, ["bigverb", "delay"])


RECIPES = {
    "Bass": [(bass_finger, 3), (bass_synth, 4), (bass_sub, 2), (bass_octave, 2), (bass_pluck, 2)],
    "Lead": [(lead_mono, 3), (lead_fifth, 2), (lead_sync, 2), (lead_soft, 2)],
    "Pad": [(pad_warm, 3), (pad_motion, 3), (pad_layer, 2), (pad_glass, 2)],
    "Strings": [(strings_ensemble, 4), (strings_octaves, 2), (strings_slow, 2)],
    "Brass": [(brass_section, 4), (brass_stab, 2), (brass_soft, 2)],
    "Keys": [(keys_electric, 4), (keys_piano, 3), (keys_clav, 2), (keys_mallet, 2)],
    "Organ": [(organ_drawbar, 4), (organ_percussive, 3), (organ_reed, 2)],
    "Bell": [(bell_struck, 4), (bell_interval, 3), (bell_soft, 2)],
    "Pluck": [(pluck_string, 3), (pluck_synth, 3), (pluck_drop, 2)],
    "Synth": [(synth_poly, 4), (synth_chord, 2), (synth_pwm, 2), (synth_digital, 2)],
    "Sweep": [(sweep_envelope, 3), (sweep_lfo, 3), (sweep_filter, 2)],
    "Vox": [(vox_choir, 4), (vox_vowel, 2), (vox_robot, 2)],
    "Atmosphere": [(atmo_drone, 3), (atmo_texture, 3), (atmo_cold, 2)],
    "Arp": [(arp_pluck, 4), (arp_bell, 2), (arp_bass, 2), (arp_free, 1)],
    "Percussion": [(perc_drum, 3), (perc_metal, 2), (perc_click, 2), (perc_mallet, 2)],
    "FX": [(fx_zap, 2), (fx_siren, 2), (fx_machine, 2), (fx_space, 2)],
}

CATEGORIES = list(RECIPES)


def make(r, s, patch):
    """Fills `patch` (whose category is set) with a variant of its recipes."""
    variants = dict(RECIPES[patch.category])
    recipe = r.wpick(variants)
    patch.variant = recipe.__name__
    s.begin(r, patch)
    recipe(patch, r, s)
    return patch


def too_close(patch, made):
    """A designer does not store two sounds of one category on the same table
    at nearly the same position, nor two sounds of any categories that share
    table, position, voice mode and amplifier shape: such a draw is made
    again."""
    def alike(a, b):
        if a["wt"] != b["wt"]:
            return False
        if a.category == b.category:
            return abs(a["wavosc"] - b["wavosc"]) < 10
        return (abs(a["wavosc"] - b["wavosc"]) < 6 and a["keymode"] == b["keymode"]
                and abs(a["e2a"] - b["e2a"]) < 10 and abs(a["e2d"] - b["e2d"]) < 8 and abs(a["e2s"] - b["e2s"]) < 12)
    return any(alike(patch, other) for other in made)


def fresh_patch(params, r, style, category, made, tries=40):
    """A patch of the category unlike the bank's earlier ones (see too_close)."""
    for _ in range(tries):
        patch = make(r, style, Patch(params, category))
        if not too_close(patch, made):
            break
    made.append(patch)
    return patch
