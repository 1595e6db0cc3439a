/*
 * Names the wavetables and clamps table numbers per model. Numbers up to the model's last ROM
 * table pick ROM tables, 32 passes through unchanged, and 33..64 pick the extra tables.
 */
#include "wavetables/TableNames.h"

#include <algorithm>

namespace qm {

namespace {

const char* const kRomTableNames[32] = {
    "Resonant",   "Resonant 2", "Mallet Syn", "Square Sweep",  "Bellish",   "Pulse Sweep", "Saw Sweep",   "Mellow Saw",
    "Feedback",   "Add Harm",   "Reso 3 HP",  "Wind Syn",      "High Harm", "Clipper",     "Organ Syn",   "Square Saw",
    "Formant 1",  "Polated",    "Transient",  "Electric P",    "Robotic",   "Strong Harm", "Perc Organ",  "Clip Sweep",
    "Reso Harms", "2 Echoes",   "Formant 2",  "Formant Vocal", "Sync",      "PWM",         "Upper Waves", "Piano Sax"
};

const char* const kExtraTableNames[32] = {
    "Harm Build", "Odd Build",  "Saw>Square",  "Tri>Saw",   "Pulse Morph", "Sine Sync",   "Tri Sync",   "FM 1:1",
    "FM 1:2",     "FM 2:1",     "FM 3:2",      "Wavefold",  "Chebyshev",   "PD Reso",     "Reso Saw",   "Reso Square",
    "Band Sweep", "Vowel AEI",  "Vowel OUA",   "Choir",     "Brass Body",  "String Body", "Organ Reg",  "Bell Spec",
    "Metal",      "Comb Sweep", "Dark>Bright", "Digi Grit", "Pulse Train", "Ring Mod",    "Sub Octave", "Digi Spectra"
};

int lastRomTable(int model) { return tableCount(model) - 1; }

} // namespace

int clampTable(int model, int table)
{
    // Model 0 ends at table 29 and other models at 31, so table 31 on model 0 clamps to 29, while
    // table 70 clamps to 64 on any model.
    if (table == 32)
        return 32;
    if (table > 32)
        return std::min(table, 64);
    return std::clamp(table, 0, lastRomTable(model));
}

int tableCount(int model) { return model == 0 ? 30 : 32; }

const char* tableName(int model, int table)
{
    // Table 33 names the first extra table and 64 the last; anything above 64 keeps the last name.
    if (table > 32)
        return kExtraTableNames[std::min(table - 33, 31)];
    return kRomTableNames[std::min(std::max(table, 0), lastRomTable(model))];
}

} // namespace qm
