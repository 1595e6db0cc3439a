/*
 * Defines the parameter table and the two lookups over it. Each row's position is its index: the
 * trailing comments number the rows from 0 to 118, and defaultParamValues and paramIndex use that
 * same order. Every row of kind 3 has as many choice names as integers from min to max. For
 * example, "dldiv" runs from 0 to 9 and names 10 divisions. Every row of kind 2 runs from 0 to 1
 * with no choices. Every default lies within its row's range.
 */
#include "ParamDefs.h"

#include <cstring>

namespace qm {

// id, name, min, max, default, kind, choices, unit
const ParamDef paramDefs[kNumParams] = {
    { "model", "Model", 0.0f, 2.0f, 2.0f, 3, "2.0|2.2|2.3", "" }, // 0
    { "bits", "Resolution", 0.0f, 2.0f, 1.0f, 3, "8-bit|12-bit|Clean", "" }, // 1
    { "vintage", "Vintage", 0.0f, 1.0f, 1.0f, 2, "", "" }, // 2
    { "wt", "Wavetable", 0.0f, 64.0f, 0.0f, 0, "", "" }, // 3
    { "upper", "Upper Waves", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 4
    { "wavosc", "Waves Osc", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 5
    { "wavsub", "Waves Sub", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 6
    { "submode", "Sub Waves", 0.0f, 3.0f, 1.0f, 3, "Off|Offset|Direct|Env 3", "" }, // 7
    { "detune", "Sub Detune", 0.0f, 7.0f, 0.0f, 3, "0|3 ct|6 ct|12 ct|24 ct|7 semi|1 oct|2 oct", "" }, // 8
    { "oscmix", "Osc / Sub", 0.0f, 100.0f, 50.0f, 1, "", "%" }, // 9
    { "semi1", "Semitone 1", 0.0f, 63.0f, 24.0f, 0, "", "" }, // 10
    { "semi2", "Semitone 2", 0.0f, 63.0f, 24.0f, 0, "", "" }, // 11
    { "semi3", "Semitone 3", 0.0f, 63.0f, 24.0f, 0, "", "" }, // 12
    { "semi4", "Semitone 4", 0.0f, 63.0f, 24.0f, 0, "", "" }, // 13
    { "semi5", "Semitone 5", 0.0f, 63.0f, 24.0f, 0, "", "" }, // 14
    { "semi6", "Semitone 6", 0.0f, 63.0f, 24.0f, 0, "", "" }, // 15
    { "semi7", "Semitone 7", 0.0f, 63.0f, 24.0f, 0, "", "" }, // 16
    { "semi8", "Semitone 8", 0.0f, 63.0f, 24.0f, 0, "", "" }, // 17
    { "keymode", "Voice Mode", 0.0f, 4.0f, 0.0f, 3, "Poly|Dual|Quad|Mono|Unison", "" }, // 18
    { "semikey", "Semi>Key", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 19
    { "lfodel", "LFO Delay", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 20
    { "lfoshp", "LFO Shape", 0.0f, 3.0f, 0.0f, 3, "Triangle|Saw Down|Saw Up|Square", "" }, // 21
    { "lforate", "LFO Rate", 0.0f, 63.0f, 32.0f, 1, "", "" }, // 22
    { "lfosync", "LFO Key Sync", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 23
    { "e1a", "Env1 Attack", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 24
    { "e1d", "Env1 Decay", 0.0f, 63.0f, 30.0f, 1, "", "" }, // 25
    { "e1s", "Env1 Sustain", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 26
    { "e1r", "Env1 Release", 0.0f, 63.0f, 20.0f, 1, "", "" }, // 27
    { "e2a", "Env2 Attack", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 28
    { "e2d", "Env2 Decay", 0.0f, 63.0f, 30.0f, 1, "", "" }, // 29
    { "e2s", "Env2 Sustain", 0.0f, 63.0f, 63.0f, 1, "", "" }, // 30
    { "e2r", "Env2 Release", 0.0f, 63.0f, 20.0f, 1, "", "" }, // 31
    { "e3a", "Env3 Attack", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 32
    { "e3d", "Env3 Decay", 0.0f, 63.0f, 20.0f, 1, "", "" }, // 33
    { "e3amt", "Env3 Amount", 0.0f, 63.0f, 32.0f, 1, "", "" }, // 34
    { "e3osc", "Env3>Osc", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 35
    { "e3sub", "Env3>Sub", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 36
    { "cutoff", "Cutoff", 0.0f, 63.0f, 40.0f, 1, "", "" }, // 37
    { "emph", "Emphasis", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 38
    { "e1vcf", "Env1>VCF", 0.0f, 63.0f, 20.0f, 1, "", "" }, // 39
    { "e2vca", "Env2>VCA", 0.0f, 63.0f, 63.0f, 1, "", "" }, // 40
    { "e1wav", "Env1>Waves", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 41
    { "slope", "Filter Slope", 0.0f, 1.0f, 0.0f, 3, "24 dB|12 dB", "" }, // 42
    { "drive", "Filter Drive", 0.0f, 63.0f, 0.0f, 1, "", "" }, // 43
    { "anafilt", "Analog Filter", 0.0f, 1.0f, 1.0f, 2, "", "" }, // 44
    { "keyvcf", "Key>Filter", 0.0f, 100.0f, 0.0f, 1, "", "%" }, // 45
    { "keyvca", "Key>Loudness", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 46
    { "keywav", "Key>Waves", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 47
    { "velvcf", "Vel>Filter", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 48
    { "velvca", "Vel>Loudness", 0.0f, 100.0f, 50.0f, 1, "", "%" }, // 49
    { "velwav", "Vel>Waves", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 50
    { "modosc", "Mod>Osc", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 51
    { "modsub", "Mod>Sub", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 52
    { "modwav", "Mod>Waves", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 53
    { "modvcf", "Mod>Filter", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 54
    { "modvca", "Mod>Loudness", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 55
    { "lfoosc", "LFO>Osc", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 56
    { "lfosub", "LFO>Sub", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 57
    { "lfowav", "LFO>Waves", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 58
    { "lfovcf", "LFO>Filter", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 59
    { "lfovca", "LFO>Loudness", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 60
    { "whlwav", "Wheel>Waves", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 61
    { "whlvcf", "Wheel>Filter", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 62
    { "atwav", "Touch>Waves", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 63
    { "atvcf", "Touch>Filter", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 64
    { "atvca", "Touch>Loudness", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 65
    { "atmod", "Touch>Mod", 0.0f, 100.0f, 0.0f, 1, "", "%" }, // 66
    { "pbmode", "Bend>Pitch", 0.0f, 2.0f, 2.0f, 3, "Off|Osc|Osc+Sub", "" }, // 67
    { "pbrange", "Bend Range", 0.0f, 24.0f, 2.0f, 0, "", "" }, // 68
    { "pbvcf", "Bend>Filter", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 69
    { "pbwav", "Bend>Waves", -100.0f, 100.0f, 0.0f, 1, "", "%" }, // 70
    { "arpon", "Arp", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 71
    { "arpmode", "Arp Mode", 0.0f, 4.0f, 0.0f, 3, "Up|Down|Up/Down|Random|As Played", "" }, // 72
    { "arprate", "Arp Rate", 0.0f, 31.0f, 16.0f, 1, "", "" }, // 73
    { "arpsync", "Arp Sync", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 74
    { "arpdiv", "Arp Division", 0.0f, 7.0f, 3.0f, 3, "1/4|1/8|1/8T|1/16|1/16T|1/32|1/4T|1/8.", "" }, // 75
    { "arprange", "Arp Range", 0.0f, 3.0f, 0.0f, 3, "1 Oct|2 Oct|3 Oct|4 Oct", "" }, // 76
    { "volume", "Volume", -40.0f, 18.0f, 0.0f, 1, "", "dB" }, // 77
    { "tune", "Master Tune", 400.0f, 499.0f, 440.0f, 1, "", "Hz" }, // 78
    { "transp", "Transpose", -24.0f, 24.0f, 0.0f, 0, "", "" }, // 79
    { "poly", "Polyphony", 1.0f, 16.0f, 8.0f, 0, "", "" }, // 80
    { "univ", "Unison Voices", 2.0f, 8.0f, 4.0f, 0, "", "" }, // 81
    { "unidet", "Stack Detune", 0.0f, 100.0f, 25.0f, 1, "", "%" }, // 82
    { "spread", "Stereo Spread", 0.0f, 100.0f, 0.0f, 1, "", "%" }, // 83
    { "glide", "Glide", 0.0f, 100.0f, 0.0f, 1, "", "%" }, // 84
    { "glmode", "Glide Mode", 0.0f, 1.0f, 0.0f, 3, "Legato|Always", "" }, // 85
    { "drift", "Analog Drift", 0.0f, 100.0f, 0.0f, 1, "", "%" }, // 86
    { "aoon", "Analog Osc", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 87
    { "aowave", "AO Wave", 0.0f, 4.0f, 0.0f, 3, "Saw|Square|Pulse|Saw+Pulse|Triangle", "" }, // 88
    { "aopw", "AO Pulse Width", 0.0f, 100.0f, 50.0f, 1, "", "%" }, // 89
    { "aopwm", "AO PWM", 0.0f, 100.0f, 0.0f, 1, "", "%" }, // 90
    { "aopwms", "AO PWM Source", 0.0f, 2.0f, 0.0f, 3, "LFO|Manual|Env 1", "" }, // 91
    { "aosub", "AO Sub Level", 0.0f, 100.0f, 0.0f, 1, "", "%" }, // 92
    { "aosubo", "AO Sub Octave", 0.0f, 1.0f, 0.0f, 3, "-1 Oct|-2 Oct", "" }, // 93
    { "aonoise", "AO Noise", 0.0f, 100.0f, 0.0f, 1, "", "%" }, // 94
    { "aooct", "AO Octave", -2.0f, 2.0f, 0.0f, 0, "", "" }, // 95
    { "aofine", "AO Detune", -50.0f, 50.0f, 0.0f, 1, "", "ct" }, // 96
    { "aolevel", "AO Level", 0.0f, 100.0f, 70.0f, 1, "", "%" }, // 97
    { "aohpf", "AO Low Cut", 0.0f, 3.0f, 0.0f, 3, "Off|1|2|3", "" }, // 98
    { "chon", "Chorus", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 99
    { "chmode", "Chorus Mode", 0.0f, 3.0f, 0.0f, 3, "I|II|I+II|Ensemble", "" }, // 100
    { "chrate", "Chorus Rate", 0.0f, 100.0f, 40.0f, 1, "", "%" }, // 101
    { "chdepth", "Chorus Depth", 0.0f, 100.0f, 50.0f, 1, "", "%" }, // 102
    { "chmix", "Chorus Mix", 0.0f, 100.0f, 50.0f, 1, "", "%" }, // 103
    { "dlon", "Delay", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 104
    { "dltime", "Delay Time", 10.0f, 1500.0f, 375.0f, 1, "", "ms" }, // 105
    { "dlsync", "Delay Sync", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 106
    { "dldiv", "Delay Division", 0.0f, 9.0f, 4.0f, 3, "1/32|1/16T|1/16|1/16.|1/8T|1/8|1/8.|1/4T|1/4|1/4.", "" }, // 107
    { "dlfeed", "Delay Feedback", 0.0f, 95.0f, 35.0f, 1, "", "%" }, // 108
    { "dlping", "Ping Pong", 0.0f, 1.0f, 1.0f, 2, "", "" }, // 109
    { "dltone", "Delay Tone", 0.0f, 100.0f, 60.0f, 1, "", "%" }, // 110
    { "dlmix", "Delay Mix", 0.0f, 100.0f, 25.0f, 1, "", "%" }, // 111
    { "rvon", "Reverb", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 112
    { "rvsize", "Reverb Size", 0.0f, 100.0f, 60.0f, 1, "", "%" }, // 113
    { "rvdamp", "Reverb Damp", 0.0f, 100.0f, 45.0f, 1, "", "%" }, // 114
    { "rvpre", "Reverb Predelay", 0.0f, 200.0f, 20.0f, 1, "", "ms" }, // 115
    { "rvwidth", "Reverb Width", 0.0f, 100.0f, 100.0f, 1, "", "%" }, // 116
    { "rvmix", "Reverb Mix", 0.0f, 100.0f, 25.0f, 1, "", "%" }, // 117
    { "legacy", "Legacy ROM", 0.0f, 1.0f, 0.0f, 2, "", "" }, // 118
};

// Builds the values in table order, so entry i is paramDefs[i].def; for example, entry 78 ("tune")
// is 440 and entry 77 ("volume") is 0.
std::array<float, kNumParams> defaultParamValues()
{
    std::array<float, kNumParams> values {};
    for (int i = 0; i < kNumParams; ++i)
        values[(size_t) i] = paramDefs[i].def;
    return values;
}

// Matches ids only, exactly and case-sensitively, and returns the first matching row: "cutoff"
// gives 37, while the display name "Cutoff" gives -1.
int paramIndex(const char* id)
{
    // A null id returns -1 before any strcmp, which must not be given a null pointer.
    if (id == nullptr)
        return -1;
    // A linear scan over all kNumParams rows, so each call costs up to one comparison per row.
    for (int i = 0; i < kNumParams; ++i)
        if (std::strcmp(paramDefs[i].id, id) == 0)
            return i;
    // -1 means the id is unknown; callers must check for it before using the result as an index.
    return -1;
}

} // namespace qm
