// The 119 parameter rows, in slot order: the one list from which both the
// slot enumeration (param::Slot) and the table (paramDefs) are generated, so a
// row can only move with its slot number.
//
// X(id, name, min, max, default, kind, choices, unit)
//   kind:    integer, continuous, toggle or choice (ParamKind)
//   choices: texts of a choice row separated by '|', empty otherwise
//   unit:    label of a continuous row, may be empty
// clang-format off
#define QM_PARAM_ROWS(X) \
    X(model, "Model", 0.0f, 2.0f, 2.0f, choice, "2.0|2.2|2.3", "") /* 0 */ \
    X(bits, "Resolution", 0.0f, 2.0f, 1.0f, choice, "8-bit|12-bit|Clean", "") /* 1 */ \
    X(vintage, "Vintage", 0.0f, 1.0f, 1.0f, toggle, "", "") /* 2 */ \
    X(wt, "Wavetable", 0.0f, 64.0f, 0.0f, integer, "", "") /* 3 */ \
    X(upper, "Upper Waves", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 4 */ \
    X(wavosc, "Waves Osc", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 5 */ \
    X(wavsub, "Waves Sub", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 6 */ \
    X(submode, "Sub Waves", 0.0f, 3.0f, 1.0f, choice, "Off|Offset|Direct|Env 3", "") /* 7 */ \
    X(detune, "Sub Detune", 0.0f, 7.0f, 0.0f, choice, "0|3 ct|6 ct|12 ct|24 ct|7 semi|1 oct|2 oct", "") /* 8 */ \
    X(oscmix, "Osc / Sub", 0.0f, 100.0f, 50.0f, continuous, "", "%") /* 9 */ \
    X(semi1, "Semitone 1", 0.0f, 63.0f, 24.0f, integer, "", "") /* 10 */ \
    X(semi2, "Semitone 2", 0.0f, 63.0f, 24.0f, integer, "", "") /* 11 */ \
    X(semi3, "Semitone 3", 0.0f, 63.0f, 24.0f, integer, "", "") /* 12 */ \
    X(semi4, "Semitone 4", 0.0f, 63.0f, 24.0f, integer, "", "") /* 13 */ \
    X(semi5, "Semitone 5", 0.0f, 63.0f, 24.0f, integer, "", "") /* 14 */ \
    X(semi6, "Semitone 6", 0.0f, 63.0f, 24.0f, integer, "", "") /* 15 */ \
    X(semi7, "Semitone 7", 0.0f, 63.0f, 24.0f, integer, "", "") /* 16 */ \
    X(semi8, "Semitone 8", 0.0f, 63.0f, 24.0f, integer, "", "") /* 17 */ \
    X(keymode, "Voice Mode", 0.0f, 4.0f, 0.0f, choice, "Poly|Dual|Quad|Mono|Unison", "") /* 18 */ \
    X(semikey, "Semi>Key", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 19 */ \
    X(lfodel, "LFO Delay", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 20 */ \
    X(lfoshp, "LFO Shape", 0.0f, 3.0f, 0.0f, choice, "Triangle|Saw Down|Saw Up|Square", "") /* 21 */ \
    X(lforate, "LFO Rate", 0.0f, 63.0f, 32.0f, continuous, "", "") /* 22 */ \
    X(lfosync, "LFO Key Sync", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 23 */ \
    X(e1a, "Env1 Attack", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 24 */ \
    X(e1d, "Env1 Decay", 0.0f, 63.0f, 30.0f, continuous, "", "") /* 25 */ \
    X(e1s, "Env1 Sustain", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 26 */ \
    X(e1r, "Env1 Release", 0.0f, 63.0f, 20.0f, continuous, "", "") /* 27 */ \
    X(e2a, "Env2 Attack", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 28 */ \
    X(e2d, "Env2 Decay", 0.0f, 63.0f, 30.0f, continuous, "", "") /* 29 */ \
    X(e2s, "Env2 Sustain", 0.0f, 63.0f, 63.0f, continuous, "", "") /* 30 */ \
    X(e2r, "Env2 Release", 0.0f, 63.0f, 20.0f, continuous, "", "") /* 31 */ \
    X(e3a, "Env3 Attack", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 32 */ \
    X(e3d, "Env3 Decay", 0.0f, 63.0f, 20.0f, continuous, "", "") /* 33 */ \
    X(e3amt, "Env3 Amount", 0.0f, 63.0f, 32.0f, continuous, "", "") /* 34 */ \
    X(e3osc, "Env3>Osc", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 35 */ \
    X(e3sub, "Env3>Sub", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 36 */ \
    X(cutoff, "Cutoff", 0.0f, 63.0f, 40.0f, continuous, "", "") /* 37 */ \
    X(emph, "Emphasis", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 38 */ \
    X(e1vcf, "Env1>VCF", 0.0f, 63.0f, 20.0f, continuous, "", "") /* 39 */ \
    X(e2vca, "Env2>VCA", 0.0f, 63.0f, 63.0f, continuous, "", "") /* 40 */ \
    X(e1wav, "Env1>Waves", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 41 */ \
    X(slope, "Filter Slope", 0.0f, 1.0f, 0.0f, choice, "24 dB|12 dB", "") /* 42 */ \
    X(drive, "Filter Drive", 0.0f, 63.0f, 0.0f, continuous, "", "") /* 43 */ \
    X(anafilt, "Analog Filter", 0.0f, 1.0f, 1.0f, toggle, "", "") /* 44 */ \
    X(keyvcf, "Key>Filter", 0.0f, 100.0f, 0.0f, continuous, "", "%") /* 45 */ \
    X(keyvca, "Key>Loudness", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 46 */ \
    X(keywav, "Key>Waves", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 47 */ \
    X(velvcf, "Vel>Filter", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 48 */ \
    X(velvca, "Vel>Loudness", 0.0f, 100.0f, 50.0f, continuous, "", "%") /* 49 */ \
    X(velwav, "Vel>Waves", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 50 */ \
    X(modosc, "Mod>Osc", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 51 */ \
    X(modsub, "Mod>Sub", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 52 */ \
    X(modwav, "Mod>Waves", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 53 */ \
    X(modvcf, "Mod>Filter", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 54 */ \
    X(modvca, "Mod>Loudness", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 55 */ \
    X(lfoosc, "LFO>Osc", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 56 */ \
    X(lfosub, "LFO>Sub", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 57 */ \
    X(lfowav, "LFO>Waves", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 58 */ \
    X(lfovcf, "LFO>Filter", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 59 */ \
    X(lfovca, "LFO>Loudness", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 60 */ \
    X(whlwav, "Wheel>Waves", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 61 */ \
    X(whlvcf, "Wheel>Filter", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 62 */ \
    X(atwav, "Touch>Waves", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 63 */ \
    X(atvcf, "Touch>Filter", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 64 */ \
    X(atvca, "Touch>Loudness", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 65 */ \
    X(atmod, "Touch>Mod", 0.0f, 100.0f, 0.0f, continuous, "", "%") /* 66 */ \
    X(pbmode, "Bend>Pitch", 0.0f, 2.0f, 2.0f, choice, "Off|Osc|Osc+Sub", "") /* 67 */ \
    X(pbrange, "Bend Range", 0.0f, 24.0f, 2.0f, integer, "", "") /* 68 */ \
    X(pbvcf, "Bend>Filter", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 69 */ \
    X(pbwav, "Bend>Waves", -100.0f, 100.0f, 0.0f, continuous, "", "%") /* 70 */ \
    X(arpon, "Arp", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 71 */ \
    X(arpmode, "Arp Mode", 0.0f, 4.0f, 0.0f, choice, "Up|Down|Up/Down|Random|As Played", "") /* 72 */ \
    X(arprate, "Arp Rate", 0.0f, 31.0f, 16.0f, continuous, "", "") /* 73 */ \
    X(arpsync, "Arp Sync", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 74 */ \
    X(arpdiv, "Arp Division", 0.0f, 7.0f, 3.0f, choice, "1/4|1/8|1/8T|1/16|1/16T|1/32|1/4T|1/8.", "") /* 75 */ \
    X(arprange, "Arp Range", 0.0f, 3.0f, 0.0f, choice, "1 Oct|2 Oct|3 Oct|4 Oct", "") /* 76 */ \
    X(volume, "Volume", -40.0f, 18.0f, 0.0f, continuous, "", "dB") /* 77 */ \
    X(tune, "Master Tune", 400.0f, 499.0f, 440.0f, continuous, "", "Hz") /* 78 */ \
    X(transp, "Transpose", -24.0f, 24.0f, 0.0f, integer, "", "") /* 79 */ \
    X(poly, "Polyphony", 1.0f, 16.0f, 8.0f, integer, "", "") /* 80 */ \
    X(univ, "Unison Voices", 2.0f, 8.0f, 4.0f, integer, "", "") /* 81 */ \
    X(unidet, "Stack Detune", 0.0f, 100.0f, 25.0f, continuous, "", "%") /* 82 */ \
    X(spread, "Stereo Spread", 0.0f, 100.0f, 0.0f, continuous, "", "%") /* 83 */ \
    X(glide, "Glide", 0.0f, 100.0f, 0.0f, continuous, "", "%") /* 84 */ \
    X(glmode, "Glide Mode", 0.0f, 1.0f, 0.0f, choice, "Legato|Always", "") /* 85 */ \
    X(drift, "Analog Drift", 0.0f, 100.0f, 0.0f, continuous, "", "%") /* 86 */ \
    X(aoon, "Analog Osc", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 87 */ \
    X(aowave, "AO Wave", 0.0f, 4.0f, 0.0f, choice, "Saw|Square|Pulse|Saw+Pulse|Triangle", "") /* 88 */ \
    X(aopw, "AO Pulse Width", 0.0f, 100.0f, 50.0f, continuous, "", "%") /* 89 */ \
    X(aopwm, "AO PWM", 0.0f, 100.0f, 0.0f, continuous, "", "%") /* 90 */ \
    X(aopwms, "AO PWM Source", 0.0f, 2.0f, 0.0f, choice, "LFO|Manual|Env 1", "") /* 91 */ \
    X(aosub, "AO Sub Level", 0.0f, 100.0f, 0.0f, continuous, "", "%") /* 92 */ \
    X(aosubo, "AO Sub Octave", 0.0f, 1.0f, 0.0f, choice, "-1 Oct|-2 Oct", "") /* 93 */ \
    X(aonoise, "AO Noise", 0.0f, 100.0f, 0.0f, continuous, "", "%") /* 94 */ \
    X(aooct, "AO Octave", -2.0f, 2.0f, 0.0f, integer, "", "") /* 95 */ \
    X(aofine, "AO Detune", -50.0f, 50.0f, 0.0f, continuous, "", "ct") /* 96 */ \
    X(aolevel, "AO Level", 0.0f, 100.0f, 70.0f, continuous, "", "%") /* 97 */ \
    X(aohpf, "AO Low Cut", 0.0f, 3.0f, 0.0f, choice, "Off|1|2|3", "") /* 98 */ \
    X(chon, "Chorus", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 99 */ \
    X(chmode, "Chorus Mode", 0.0f, 3.0f, 0.0f, choice, "I|II|I+II|Ensemble", "") /* 100 */ \
    X(chrate, "Chorus Rate", 0.0f, 100.0f, 40.0f, continuous, "", "%") /* 101 */ \
    X(chdepth, "Chorus Depth", 0.0f, 100.0f, 50.0f, continuous, "", "%") /* 102 */ \
    X(chmix, "Chorus Mix", 0.0f, 100.0f, 50.0f, continuous, "", "%") /* 103 */ \
    X(dlon, "Delay", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 104 */ \
    X(dltime, "Delay Time", 10.0f, 1500.0f, 375.0f, continuous, "", "ms") /* 105 */ \
    X(dlsync, "Delay Sync", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 106 */ \
    X(dldiv, "Delay Division", 0.0f, 9.0f, 4.0f, choice, "1/32|1/16T|1/16|1/16.|1/8T|1/8|1/8.|1/4T|1/4|1/4.", "") /* 107 */ \
    X(dlfeed, "Delay Feedback", 0.0f, 95.0f, 35.0f, continuous, "", "%") /* 108 */ \
    X(dlping, "Ping Pong", 0.0f, 1.0f, 1.0f, toggle, "", "") /* 109 */ \
    X(dltone, "Delay Tone", 0.0f, 100.0f, 60.0f, continuous, "", "%") /* 110 */ \
    X(dlmix, "Delay Mix", 0.0f, 100.0f, 25.0f, continuous, "", "%") /* 111 */ \
    X(rvon, "Reverb", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 112 */ \
    X(rvsize, "Reverb Size", 0.0f, 100.0f, 60.0f, continuous, "", "%") /* 113 */ \
    X(rvdamp, "Reverb Damp", 0.0f, 100.0f, 45.0f, continuous, "", "%") /* 114 */ \
    X(rvpre, "Reverb Predelay", 0.0f, 200.0f, 20.0f, continuous, "", "ms") /* 115 */ \
    X(rvwidth, "Reverb Width", 0.0f, 100.0f, 100.0f, continuous, "", "%") /* 116 */ \
    X(rvmix, "Reverb Mix", 0.0f, 100.0f, 25.0f, continuous, "", "%") /* 117 */ \
    X(legacy, "Legacy ROM", 0.0f, 1.0f, 0.0f, toggle, "", "") /* 118 */
// clang-format on
