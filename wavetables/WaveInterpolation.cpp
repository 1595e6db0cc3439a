/*
 * Builds one 128-sample wave for a table position. makeWave clamps the position and routes it to
 * one generator: the fixed waves 60..63 (with a separate pulse at 61 outside Legacy ROM), the
 * extra tables, the piano/sax tables, a synced ramp, a PWM pulse, or interpolation between stored
 * key waves picked by a merged key list. Most generators scale stored bytes into work values of
 * byte × 4096, let reduce cut the resolution, then remove the zero line and shift right by four.
 * makeUserWave instead blends neighbouring keys of the user table, and fillDefaultUserTable writes
 * its four starting keys.
 */
#include "wavetables/WaveInterpolation.h"

#include "wavetables/KeyListMerge.h"
#include "wavetables/RomWaves.h"
#include "wavetables/SineTable.h"

#include <algorithm>

namespace qm {

namespace {

// Subtracting it in workToSample maps byte 0 to -32768 and byte 255 to 32512 at full resolution.
constexpr int32_t kZeroLine = 524288; // work value of a ROM byte of 128
constexpr int kByteToWork = 4096;
constexpr int kModel20 = 0;
constexpr int kModel22 = 1;
constexpr int kSyncTable = 28;
constexpr int kPwmTable = 29;
constexpr int kUpperTableNumber = 30;
constexpr int kPianoSaxTable = 31;
constexpr int kClipperTable = 13;
// Refined key lists are cut to this position, so wave 59 plays a key stored at 60 instead of a mix
// just short of it.
constexpr int kLastRefinedPosition = 59;

// Resolution reduction on a work value: the converter's bit depth.
int32_t reduce(int32_t work, int bits)
{
    // A plain byte × 4096 has its low 12 bits clear, so only interpolated values change: with bits
    // 0, work 1000000 becomes 999424, a whole byte step.
    if (bits == 0)
        return work & ~0xFFF;
    if (bits == 1)
        return work & ~0xFF;
    return work;
}

// Byte 200 at full resolution gives (819200 - 524288) >> 4 = 18432.
int32_t workToSample(int32_t work, int bits) { return (reduce(work, bits) - kZeroLine) >> 4; }

// The second half of a key wave mirrors the first through the centre.
void completeBySymmetry(int32_t* out)
{
    // Sample k is copied negated to its mirror position, so callers fill only the first
    // kKeyWaveBytes samples.
    for (int k = 0; k < kKeyWaveBytes; ++k)
        out[kWaveLength - 1 - k] = -out[k];
}

const uint8_t* keyWaveBytes(int model, int key)
{
    // Keys beyond the stored set read the nearest end of it rather than past the array.
    key = std::clamp(key, 0, kNumKeyWaves - 1);
    // Model "2.2" takes its own version of keys in its range; every other key and model uses the
    // shared set.
    if (model == kModel22 && key >= kFirstKeyWave22 && key < kFirstKeyWave22 + kNumKeyWaves22)
        return kKeyWaves22[key - kFirstKeyWave22];
    return kKeyWaves[key];
}

const KeyPair* listOf(const KeyListSet& set, int index) { return set.pairs + set.starts[index]; }

const KeyPair* chooseKeyList(int model, int table, bool legacy)
{
    // Model "2.0" reads its own lists up to table 29 and the "2.3" entry 30 for the upper waves.
    if (model == kModel20)
        return table == kUpperTable ? listOf(kKeyLists23, kUpperTableNumber) : listOf(kKeyLists20, std::min(table, 29));
    // Legacy ROM on the other models gives both the upper request and table 30 a separate list.
    if (legacy && (table == kUpperTable || table == kUpperTableNumber))
        return kKeyListUpperLegacy;
    return table == kUpperTable ? listOf(kKeyLists23, kUpperTableNumber) : listOf(kKeyLists23, std::min(table, 31));
}

void makeKeyListWave(int model, int table, int wave, int bits, int32_t* out, bool legacy)
{
    MergedKeyList list;
    mergeKeyList(chooseKeyList(model, table, legacy), list);
    // An empty list yields silence in all 128 samples.
    if (list.count == 0)
    {
        std::fill(out, out + kWaveLength, 0);
        return;
    }

    const bool refined = model != kModel20 && !legacy;
    // The upper waves and the "2.2" clipper table keep their keys at 60 even when refined.
    const bool keepsPosition60 =
        table == kUpperTable || table == kUpperTableNumber || (model == kModel22 && table == kClipperTable);
    if (refined && !keepsPosition60)
        for (int i = 0; i < list.count; ++i)
            list.pairs[i].position = static_cast<int16_t>(std::min<int>(list.pairs[i].position, kLastRefinedPosition));

    // lower ends as the last pair at or before the wave, or pair 0 when no pair is.
    int lower = 0;
    for (int i = 0; i < list.count; ++i)
        if (list.pairs[i].position <= wave)
            lower = i;
    // At the last pair upper equals lower, which the test below turns into a plain copy of that
    // key.
    const int upper = std::min(lower + 1, list.count - 1);
    const int lowerPos = list.pairs[lower].position;
    const int upperPos = list.pairs[upper].position;
    const uint8_t* lowerBytes = keyWaveBytes(model, list.pairs[lower].key);
    const uint8_t* upperBytes = keyWaveBytes(model, list.pairs[upper].key);

    // Interpolation needs rising positions and a wave past the lower key; a wave on the key,
    // before the first key or at a repeated position plays the lower key as it is.
    if (lowerPos < upperPos && lowerPos < wave)
    {
        // The fraction is in 1/65536 steps and stays at the full upper key once the wave reaches
        // upperPos.
        int64_t fraction = 65536;
        // Linear case: lowerPos 10, upperPos 20 and wave 15 give 32768.
        if (wave < upperPos)
            fraction = refined ? bisectionFraction(lowerPos, upperPos, wave)
                               : (static_cast<int64_t>(wave - lowerPos) * 65536) / (upperPos - lowerPos);
        for (int k = 0; k < kKeyWaveBytes; ++k)
        {
            // Since 65536 >> 4 = 4096, a full fraction moves the whole byte distance: bytes 100
            // and 140 at 32768 give a step of 81920, a work value of 120 × 4096.
            const int64_t step = (static_cast<int64_t>(upperBytes[k] - lowerBytes[k]) * fraction) >> 4;
            out[k] = workToSample(static_cast<int32_t>(lowerBytes[k] * kByteToWork + step), bits);
        }
    }
    else
    {
        for (int k = 0; k < kKeyWaveBytes; ++k)
            out[k] = workToSample(lowerBytes[k] * kByteToWork, bits);
    }
    completeBySymmetry(out);
}

// Waves 60..63: triangle, pulse, square and saw. Without Legacy ROM they are
// levelled by fixed gains and the saw is turned upside down.
void makeFixedWave(int model, int wave, int bits, int32_t* out, bool legacy)
{
    // Gains are over 4096 (the shift of 12): 3215 plays the triangle at about 0.78, 6890 the
    // square at about 1.68 and 2150 the saw at about 0.52.
    static constexpr int32_t kGains[4] = { 3215, 4096, 6890, 2150 };
    // makeWave calls this only for waves 60..63, so slot is 0..3.
    const int slot = wave - 60;
    const uint8_t* bytes = keyWaveBytes(model, kFixedWaveKeys[slot]);
    for (int k = 0; k < kKeyWaveBytes; ++k)
    {
        int32_t v = workToSample(bytes[k] * kByteToWork, bits);
        if (!legacy)
        {
            // Computed in 64 bits; a square sample of 16384 becomes 27560, so results may pass the
            // 16-bit range.
            v = static_cast<int32_t>((static_cast<int64_t>(v) * kGains[slot]) >> 12);
            if (wave == 63)
                v = -v;
        }
        out[k] = v;
    }
    completeBySymmetry(out);
}

// Wave 61 without Legacy ROM: a two-sample pulse whose tail cancels its offset.
void makeRefinedPulse(int32_t* out)
{
    // Two samples of 56000 against 126 of -888 leave 112000 - 111888 = 112 over the period; bits
    // is ignored and no symmetry applies.
    out[0] = 56000;
    out[1] = 56000;
    std::fill(out + 2, out + kWaveLength, -888);
}

void makeExtraWave(int table, int wave, int32_t* out)
{
    // Table numbers past the last stored extra table read the last one; each signed byte × 256
    // puts -128..127 at -32768..32512, ignoring bits.
    const int8_t* bytes = kExtraTables[std::min(table - kFirstExtraTable, kNumExtraTables - 1)][wave];
    for (int n = 0; n < kWaveLength; ++n)
        out[n] = bytes[n] * 256;
}

void makePianoSaxWave(int model, int wave, int bits, int32_t* out, bool legacy)
{
    // Model "2.2" and Legacy ROM read one set, model "2.3" the other; all 128 bytes are stored, so
    // no symmetry is applied.
    const uint8_t* bytes = (model == kModel22 || legacy) ? kPianoSaxWaves[wave] : kPianoSaxWaves23[wave];
    for (int n = 0; n < kWaveLength; ++n)
        out[n] = workToSample(bytes[n] * kByteToWork, bits);
}

// A ramp of levels 82..173 whose speed rises with the position: a sawtooth
// synced to the wave's period.
void makeSyncWave(int wave, int bits, int32_t* out)
{
    // At wave 0 the phase gains 65536 per sample, 512 after the shift, so one ramp spans the 128
    // samples; at wave 63 the increment is 404224, about 6.2 ramps, and the phase restarts at zero
    // each cycle.
    const int64_t increment = 65536 + 5376 * static_cast<int64_t>(wave);
    int64_t phase = 0;
    for (int n = 0; n < kWaveLength; ++n)
    {
        // The 16-bit phase fraction times 23 over 16384 gives 0..91: 65535 × 23 >> 14 = 91.
        const int64_t level = ((((phase >> 7) & 65535) * 23) >> 14) + 82;
        out[n] = workToSample(static_cast<int32_t>(level * kByteToWork), bits);
        phase += increment;
    }
}

// A pulse whose high part grows from 68 to 127 samples with the position.
void makePwmWave(int wave, int bits, int32_t* out)
{
    // At full resolution each unit of kPwmLevels moves the output by 8 (128 >> 4); the high part
    // sits above the zero line by the swing, the rest below it by the same amount.
    const int32_t swing = 128 * kPwmLevels[wave];
    for (int n = 0; n < kWaveLength; ++n)
        out[n] = workToSample(n < wave + 68 ? kZeroLine + swing : kZeroLine - swing, bits);
}

} // namespace

void makeWave(int model, int table, int wave, int bits, int32_t* out, bool legacy)
{
    // Positions beyond the table play its last wave.
    wave = std::clamp(wave, 0, kWavesPerTable - 1);

    // Wave tests come before table tests, so 60..63 are the fixed waves in every table, extra
    // tables included; model "2.0" never reaches the piano/sax generator.
    if (wave == 61 && !legacy)
        makeRefinedPulse(out);
    else if (wave >= 60)
        makeFixedWave(model, wave, bits, out, legacy);
    else if (table >= kFirstExtraTable)
        makeExtraWave(table, wave, out);
    else if (table == kPianoSaxTable && model != kModel20)
        makePianoSaxWave(model, wave, bits, out, legacy);
    else if (table == kSyncTable)
        makeSyncWave(wave, bits, out);
    else if (table == kPwmTable)
        makePwmWave(wave, bits, out);
    else
        makeKeyListWave(model, table, wave, bits, out, legacy);
}

void makeUserWave(const int8_t* userTable, int position, int bits, int32_t* out)
{
    // Weights of each segment sum to 21: position 30 mixes key 1 by 12 and key 2 by 9.
    position = std::clamp(position, 0, 63);
    int keyA = 2, weightA = 63 - position, weightB = position - 42;
    if (position <= 21)
    {
        keyA = 0;
        weightA = 21 - position;
        weightB = position;
    }
    else if (position <= 42)
    {
        keyA = 1;
        weightA = 42 - position;
        weightB = position - 21;
    }
    // b is the next key, so keyA is at most 2 and userTable must hold all 512 bytes.
    const int8_t* a = userTable + keyA * kWaveLength;
    const int8_t* b = a + kWaveLength;
    for (int n = 0; n < kWaveLength; ++n)
    {
        // A weight of 21 on one key gives byte × 4096, the work scale without the zero line since
        // user bytes are signed: byte 127 ends as 32512.
        const int64_t mixed = (static_cast<int64_t>(weightA) * a[n] + static_cast<int64_t>(weightB) * b[n]) * 4096 / 21;
        int32_t value = static_cast<int32_t>(mixed);
        if (bits == 0)
            value &= ~0xFFF;
        else if (bits == 1)
            value &= ~0xFF;
        out[n] = value >> 4;
    }
}

void fillDefaultUserTable(int8_t* userTable)
{
    int8_t* ramp = userTable;
    int8_t* square = userTable + kWaveLength;
    int8_t* pulse = userTable + 2 * kWaveLength;
    int8_t* sine = userTable + 3 * kWaveLength;
    for (int n = 0; n < kWaveLength; ++n)
    {
        // Falls from 127 to -127 across the period.
        ramp[n] = static_cast<int8_t>(127 - 2 * n);
        square[n] = static_cast<int8_t>(n < 64 ? 110 : -110);
        // 24 samples at 110, 80 at zero, 24 at -110.
        pulse[n] = static_cast<int8_t>(n < 24 ? 110 : (n < 104 ? 0 : -110));
        // Index 32n walks the sine table in steps of 32, and a table value of 32767 scales to 120.
        sine[n] = static_cast<int8_t>((kSineTable[32 * n] * 120) / 32767);
    }
}

} // namespace qm
