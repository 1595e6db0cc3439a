/*
 * Turns the normalised values of a VST program into preset parameters through tables of rows, each
 * pairing a source index with a target slot and a conversion. Both layouts apply the shared rows
 * first, then their own; the chunk layout then derives wavetable, model and bend from pairs of
 * values no single row can express. Both end by fixing slots that have no source row. Every value
 * goes through setValue, which clamps to the slot's range, so a conversion may overshoot.
 */
#include "library/FxpLayouts.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

using qm::param::Slot;
using Convert = double (*)(double);

// One mapping: index into the source array, target slot, and the function from the 0..1 source
// value to the slot's units.
struct Row
{
    int source;
    Slot slot;
    Convert convert;
};

double rounded(double x) { return std::round(x); } // halves away from zero

// Switch positions from 0..1: steps63(0.5) = round(31.5) = 32, steps3 gives 0 to 3.
double steps63(double p) { return rounded(63.0 * p); }
double steps31(double p) { return rounded(31.0 * p); }
double steps7(double p) { return rounded(7.0 * p); }
double steps4(double p) { return rounded(4.0 * p); }
double steps3(double p) { return rounded(3.0 * p); }
double onOff(double p) { return rounded(p); }
// fullOrNothing makes a switch 0 or 100; keySteps quantises to sevenths of 100, so 0.5 gives
// round(3.5) = 4 and 400 / 7, about 57.14.
double fullOrNothing(double p) { return 100.0 * rounded(p); }
double keySteps(double p) { return 100.0 * rounded(7.0 * p) / 7.0; }
double keyCurveOf(double p) { return keyCurve(7.0 * p); }
double percent(double p) { return 100.0 * p; }
double plain31(double p) { return 31.0 * p; }
// Centres 0.5 on 0: 0.25 gives -50 and 1.0 gives 100; bipolarPositive drops the negative half.
double bipolar(double p) { return std::clamp((p - 0.5) * 200.0, -100.0, 100.0); }
double bipolarPositive(double p) { return std::max(0.0, bipolar(p)); }

// The bend switch had three positions: off, both oscillators, main only.
double bendMode(double p)
{
    // p = 0.5 gives position 1, stored as 2; p = 1.0 gives position 2, stored as 1.
    const double position = rounded(2.0 * p);
    if (position == 0.0)
        return 0.0;
    return position == 1.0 ? 2.0 : 1.0;
}

// The bend range switch's four settings in semitones.
double bendRange(double p)
{
    static constexpr double kRanges[] = { 2.0, 4.0, 7.0, 12.0 };
    // The clamp keeps the index inside the table: p = 0.4 gives round(1.2) = 1, so 4 semitones.
    return kRanges[static_cast<int>(std::clamp(rounded(3.0 * p), 0.0, 3.0))];
}

// Rows both layouts share.
constexpr Row kSharedRows[] = {
    { 5, qm::param::lfodel, steps63 },  { 6, qm::param::lfoshp, steps3 },   { 7, qm::param::lforate, steps63 },
    { 8, qm::param::e3a, steps63 },     { 9, qm::param::e3d, steps63 },     { 10, qm::param::e3amt, steps63 },
    { 11, qm::param::e1a, steps63 },    { 12, qm::param::e1d, steps63 },    { 13, qm::param::e1s, steps63 },
    { 14, qm::param::e1r, steps63 },    { 15, qm::param::e2a, steps63 },    { 16, qm::param::e2d, steps63 },
    { 17, qm::param::e2s, steps63 },    { 18, qm::param::e2r, steps63 },    { 19, qm::param::cutoff, steps63 },
    { 20, qm::param::emph, steps63 },   { 21, qm::param::wavosc, steps63 }, { 22, qm::param::wavsub, steps63 },
    { 23, qm::param::e1vcf, steps63 },  { 24, qm::param::e2vca, steps63 },  { 25, qm::param::e1wav, steps63 },
    { 26, qm::param::lfosync, onOff },  { 27, qm::param::vintage, onOff },  { 30, qm::param::upper, onOff },
    { 31, qm::param::submode, steps3 }, { 32, qm::param::keymode, steps3 }, { 33, qm::param::arpon, onOff },
    { 34, qm::param::arpmode, steps4 }, { 36, qm::param::detune, steps7 },  { 39, qm::param::e3osc, onOff },
    { 40, qm::param::e3sub, onOff },    { 41, qm::param::semi1, steps63 },  { 42, qm::param::semi2, steps63 },
    { 43, qm::param::semi3, steps63 },  { 44, qm::param::semi4, steps63 },  { 45, qm::param::semi5, steps63 },
    { 46, qm::param::semi6, steps63 },  { 47, qm::param::semi7, steps63 },  { 48, qm::param::semi8, steps63 },
};

// Rows only the parameter layout has; several of these slots also appear in kChunkRows with
// another source index or conversion, so each layout applies only its own table.
constexpr Row kParameterRows[] = {
    { 29, qm::param::wt, steps31 },           { 35, qm::param::arprate, steps31 },
    { 37, qm::param::modosc, fullOrNothing }, { 38, qm::param::modsub, fullOrNothing },
    { 49, qm::param::keywav, keySteps },      { 50, qm::param::keyvcf, keySteps },
    { 51, qm::param::keyvca, keyCurveOf },    { 52, qm::param::velvcf, fullOrNothing },
    { 53, qm::param::velvca, fullOrNothing }, { 54, qm::param::modwav, fullOrNothing },
    { 55, qm::param::modvcf, fullOrNothing }, { 56, qm::param::modvca, fullOrNothing },
    { 57, qm::param::atwav, fullOrNothing },  { 58, qm::param::atvcf, fullOrNothing },
    { 59, qm::param::atvca, fullOrNothing },  { 60, qm::param::atmod, fullOrNothing },
    { 61, qm::param::pbmode, bendMode },      { 62, qm::param::pbvcf, fullOrNothing },
    { 63, qm::param::pbwav, fullOrNothing },  { 64, qm::param::pbrange, bendRange },
    { 65, qm::param::arprange, steps3 },      { 66, qm::param::semikey, onOff },
};

// Rows only the chunk layout has; most modulation amounts here are bipolar where the parameter
// layout has switches.
constexpr Row kChunkRows[] = {
    { 4, qm::param::spread, percent },
    { 35, qm::param::arprate, plain31 },
    { 37, qm::param::modosc, bipolar },
    { 38, qm::param::modsub, bipolar },
    { 49, qm::param::keywav, bipolar },
    { 50, qm::param::keyvcf, bipolarPositive },
    { 51, qm::param::keyvca, keyCurveOf },
    { 52, qm::param::velvcf, bipolar },
    { 53, qm::param::velvca, bipolarPositive },
    { 54, qm::param::modwav, bipolar },
    { 55, qm::param::modvcf, bipolar },
    { 56, qm::param::lfovca, bipolar },
    { 57, qm::param::atwav, bipolar },
    { 58, qm::param::atvcf, bipolar },
    { 59, qm::param::atvca, bipolar },
    { 60, qm::param::atmod, fullOrNothing },
    { 62, qm::param::pbvcf, bipolar },
    { 63, qm::param::pbwav, bipolar },
    { 64, qm::param::arprange, steps3 },
    { 66, qm::param::semikey, onOff },
    { 67, qm::param::slope, onOff },
    { 68, qm::param::drive, steps63 },
    { 72, qm::param::velwav, bipolar },
    { 76, qm::param::modvca, bipolar },
    { 77, qm::param::lfoosc, bipolar },
    { 78, qm::param::lfosub, bipolar },
    { 79, qm::param::lfowav, bipolar },
    { 80, qm::param::lfovcf, bipolar },
    { 81, qm::param::whlwav, bipolar },
    { 82, qm::param::whlvcf, bipolar },
};

void setValue(Preset& preset, Slot slot, double value)
{
    // paramDefs gives each slot's min and max; the value is clamped as a double, then stored as a
    // float.
    const qm::ParamDef& d = qm::paramDefs[slot];
    preset.values[static_cast<size_t>(slot)] =
        static_cast<float>(std::clamp(value, static_cast<double>(d.min), static_cast<double>(d.max)));
}

// One loop serves both layouts; every row in the tables here has a source index below the array
// size it is applied to.
template <size_t kValues, size_t kRows>
void applyRows(const std::array<double, kValues>& source, const Row (&rows)[kRows], Preset& preset)
{
    for (const Row& row : rows)
        setValue(preset, row.slot, row.convert(source[static_cast<size_t>(row.source)]));
}

// The chunk stores a wavetable bank switch and a table within it; the
// banks' first tables map to ours through this list.
double chunkWavetable(double bankSource, double tableSource)
{
    // Bank 0 takes the table number from the second value; banks 1 to 6 take their first table
    // from the list. bankSource 0.5 gives bank 3, table 16; bankSource 0 with tableSource 0.1
    // gives round(12.7) = 13.
    static constexpr double kBankTables[] = { 0, 6, 19, 16, 21, 27, 26 };
    constexpr double kLastTable = 31.0;
    const double bank = rounded(6.0 * bankSource);
    const double table =
        bank == 0.0 ? rounded(127.0 * tableSource) : kBankTables[static_cast<int>(std::clamp(bank, 0.0, 6.0))];
    // Bank 0 can reach 127, so the table is clamped to the last one.
    return std::clamp(table, 0.0, kLastTable);
}

// Model switch: 2.2 at 8 bits, 2.3 at 12 bits, or 2.3 clean.
void chunkModel(double p, Preset& preset)
{
    // p below 0.25 gives m = 0: model 1 with bits 0; otherwise model 2 with bits equal to m.
    const double m = rounded(2.0 * p);
    setValue(preset, qm::param::model, m == 0.0 ? 1.0 : 2.0);
    setValue(preset, qm::param::bits, m == 0.0 ? 0.0 : (m == 1.0 ? 1.0 : 2.0));
}

// Separate up and down bend ranges: ours has one range and a mode.
void chunkBend(double upSource, double downSource, Preset& preset)
{
    const double up = rounded(12.0 * upSource);
    const double down = rounded(12.0 * downSource);
    // The wider range is kept; the mode is 0 when both ranges are 0, 2 whenever down is set, else
    // 1. Up 0.5 and down 0 give range 6 and mode 1.
    setValue(preset, qm::param::pbrange, std::max(up, down));
    setValue(preset, qm::param::pbmode, up == 0.0 && down == 0.0 ? 0.0 : (down > 0.0 ? 2.0 : 1.0));
}

} // namespace

double keyCurve(double x)
{
    // Outside 0..7 the curve's ends hold; inside it is linear between neighbours, so x = 2.5 gives
    // -30 + 20 × 0.5 = -20, and min keeps x = 7 from reading past the table.
    static constexpr double kCurve[] = { -100, -70, -30, -10, 0, 15, 40, 100 };
    if (x < 0.0)
        return -100.0;
    if (x > 7.0)
        return 100.0;
    const int i = static_cast<int>(x);
    const double t = x - i;
    return kCurve[i] + (kCurve[std::min(i + 1, 7)] - kCurve[i]) * t;
}

void applyParameterLayout(const ParameterLayoutValues& source, Preset& preset)
{
    applyRows(source, kSharedRows, preset);
    applyRows(source, kParameterRows, preset);
    // No row of this layout targets these three slots, so they get fixed values.
    setValue(preset, qm::param::model, 2.0);
    setValue(preset, qm::param::bits, 1.0);
    setValue(preset, qm::param::anafilt, 1.0);
}

void applyChunkLayout(const ChunkLayoutValues& source, Preset& preset)
{
    applyRows(source, kSharedRows, preset);
    applyRows(source, kChunkRows, preset);
    // Wavetable, model and bend each combine two source values or fill two slots, so they sit
    // outside the row tables; no row targets them, so order does not matter.
    setValue(preset, qm::param::wt, chunkWavetable(source[28], source[29]));
    chunkModel(source[70], preset);
    chunkBend(source[73], source[74], preset);
    setValue(preset, qm::param::anafilt, 1.0);
    // Only the chunk layout sets volume; the parameter layout leaves it as it was.
    setValue(preset, qm::param::volume, 5.0);
}

} // namespace qm
