/*
 * Turns the float parameters and the engine-wide controller values into integer controls once per
 * chunk, then steps each voice from them. makeChunkControls scales every parameter and fixed route
 * and ends with applyWheelAndTouch, which builds the wheel and aftertouch bases on top of the
 * shared values. ChunkControlsCache rebuilds those controls only when a non-LFO input changes, and
 * otherwise only refreshes the LFO value. controlUpdate then runs per voice in a fixed order:
 * envelopes (which can end the voice), LFO fade-in, glide and drift, then one snapshot of sources
 * that pitch, wave positions, cutoff, amplifier and pulse width all read.
 */
#include "engine/voice/ControlUpdate.h"

#include "core/FixedPoint.h"
#include "core/Random.h"
#include "engine/voice/Oscillator.h"
#include "params/ParamDefs.h"
#include "params/ParamValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qm {

namespace {

// With 256 position units per wave, wrapping positions are taken modulo this span.
constexpr int32_t kUpperPositions = 32768; // 128 waves
constexpr int32_t kTopPosition = 16128;    // wave 63
// readSources subtracts this from the note, so key routes read 0 at this key and go negative below
// it.
constexpr int32_t kLowestKeyForKeyRoutes = 36;
// Last valid index into filterCoefTable; setCutoff clamps its lookup here.
constexpr int kHighestCoefIndex = 1064;

bool on(const float* params, int slot) { return slotIsOn(params[slot]); }
int whole(const float* params, int slot) { return slotInt(params[slot]); }

// Key>Loudness attenuation slope for the amount k (-100..100).
int32_t keyLoudnessSlope(int k)
{
    // Piecewise linear with integer division, and continuous at each break. For example, k = -20
    // gives 20 + 26 * 10 / 20 = 33, and k = 50 gives 94 + 69 * 10 / 60 = 105. Amounts past 100 are
    // capped, so the results peak at 104 for negative amounts and 163 for positive ones.
    if (k < 0)
    {
        const int a = -k;
        if (a <= 10)
            return 20 * a / 10;
        if (a <= 30)
            return 20 + 26 * (a - 10) / 20;
        if (a <= 70)
            return 46 + 36 * (a - 30) / 40;
        return 82 + 22 * (std::min(a, 100) - 70) / 30;
    }
    if (k <= 15)
        return 57 * k / 15;
    if (k <= 40)
        return 57 + 37 * (k - 15) / 25;
    return 94 + 69 * (std::min(k, 100) - 40) / 60;
}

int32_t limitPosition(int32_t position, const ChunkControls& k)
{
    int32_t p;
    // The % operator keeps the sign, so -256 first gives -256 and then becomes 32512 after the
    // correction below.
    if (k.upperWrap)
    {
        p = position % kUpperPositions;
        if (p < 0)
            p += kUpperPositions;
    }
    else
        p = std::clamp(position, 0, kTopPosition);
    // Vintage clears the low 8 bits, snapping to a whole wave: 1000 becomes 768.
    return k.vintage ? (p & ~255) : p;
}

// Adds both products before a single shift, so the pair rounds once rather than twice.
int32_t sumShifted(int64_t a, int64_t b, int shift) { return static_cast<int32_t>((a + b) >> shift); }

} // namespace

double remapDecayTime(double v)
{
    // Continuous piecewise-linear curve: 8 maps to 6, 12 to 9.5, 16 to 14 and 20 to 20, and 10
    // gives 6 + 0.875 * 2 = 7.75. Values of 20 and above pass through unchanged.
    if (v <= 8.0)
        return 0.75 * v;
    if (v <= 12.0)
        return 6.0 + 0.875 * (v - 8.0);
    if (v <= 16.0)
        return 9.5 + 1.125 * (v - 12.0);
    if (v < 20.0)
        return 14.0 + 1.5 * (v - 16.0);
    return v;
}

// The cast truncates toward zero.
int32_t routeAmount(double percent) { return static_cast<int32_t>(percent * kQ15PerPercent); }

// Fills every control for one chunk. wavePosShared and cutoffShared must be set before the
// applyWheelAndTouch call at the end, because that call builds the bases from them.
ChunkControls makeChunkControls(const float* p, const RateTables& tables, const ModulationInputs& in, int oversampling)
{
    using namespace param;
    ChunkControls k;
    k.vintage = on(p, vintage);

    // Envelope indices; vintage keeps 16 attack and 32 decay/release steps.
    const int attackMask = k.vintage ? ~15 : ~0;
    // In vintage mode the masks clear the low bits, so an attack index of 37 becomes 32.
    // attackValue keeps the unrounded index, which envelopeStep checks against kSlowAttackIndex.
    const int timeMask = k.vintage ? ~7 : ~0;
    auto indices = [&](float a, double d, float s, double r) {
        EnvelopeIndices e;
        e.attackValue = controlIndex(a);
        e.attack = e.attackValue & attackMask;
        e.decay = controlIndex(d) & timeMask;
        e.sustain = controlIndex(s);
        e.release = controlIndex(r) & timeMask;
        return e;
    };
    // Envelope 1's decay and release times go through remapDecayTime, while envelope 2 uses its
    // raw values.
    k.env1 = indices(p[e1a], remapDecayTime(p[e1d]), p[e1s], remapDecayTime(p[e1r]));
    k.env2 = indices(p[e2a], p[e2d], p[e2s], p[e2r]);
    // Envelope 3 has no sustain or release controls and runs in AD mode (see stepEnvelopes). Its
    // release copies its decay, so any release lookup uses the decay time.
    k.env3 = indices(p[e3a], remapDecayTime(p[e3d]), 0.0f, 0.0);
    k.env3.sustain = 0;
    k.env3.release = k.env3.decay;
    k.attackRates = tables.attackRateTable.data();
    k.releaseFactors = tables.releaseFactorTable.data();
    k.decayFactors = tables.decayFactorTable.data();
    // fadedLfo adds this step once per update until the fade reaches 32768.
    k.lfoDelayStep = tables.lfoDelayTable[static_cast<size_t>(controlIndex(p[lfodel]))];
    k.lfoValue = in.lfoValue;

    k.drift = whole(p, drift);
    // Turning on anafilt adds 25 to the cutoff drift depth, on top of the pitch drift amount.
    k.cutoffDriftDepth = k.drift + (on(p, anafilt) ? 25 : 0);

    // Pitch
    k.env3Amount = static_cast<int32_t>((static_cast<double>(p[e3amt]) - 32.0) * 1024.0 / 31.0);
    // Depth grows with |q|: 1024 gives 36.
    k.env3Depth = (std::abs(k.env3Amount) * 36) >> 10;
    k.env3ToOsc = on(p, e3osc);
    k.env3ToSub = on(p, e3sub);
    const int32_t transpose = whole(p, transp) * kPitchUnitsPerSemitone;
    // Tune sets an offset of 12 * log2(tune / 440) semitones, so 880 gives +12. The offset is zero
    // whenever masterTune is off.
    const int32_t tuning = in.masterTune
        ? static_cast<int32_t>(std::log2(static_cast<double>(p[tune]) / 440.0) * 12.0 * kPitchUnitsPerSemitone)
        : 0;
    const int32_t bend = (whole(p, pbrange) * in.pitchBend) >> 7;
    const auto bendMode = static_cast<BendMode>(whole(p, pbmode));
    // Bend reaches the wave oscillator in both the osc and oscSub modes, but reaches the sub only
    // in oscSub.
    k.oscPitchOffset = transpose + tuning + (bendMode == BendMode::osc || bendMode == BendMode::oscSub ? bend : 0);
    k.subPitchOffset = transpose + tuning + (bendMode == BendMode::oscSub ? bend : 0)
        + subDetuneTable[std::clamp(whole(p, detune), 0, kSubDetuneChoices - 1)];
    // Whole octaves plus fine * 2.56 pitch units, truncated.
    k.analogPitchOffset = whole(p, aooct) * kOctavePitch + static_cast<int32_t>(2.56 * p[aofine]);
    k.modOsc = routeAmount(p[modosc]);
    k.lfoOsc = routeAmount(p[lfoosc]);
    k.modSub = routeAmount(p[modsub]);
    k.lfoSub = routeAmount(p[lfosub]);
    k.noteZeroIncrement = static_cast<int64_t>(tables.noteZeroIncrement);
    k.oversampled = oversampling > 1;

    // Wave positions: the routes that are the same for every voice first.
    k.wavePosShared = static_cast<int32_t>(p[wavosc] * static_cast<float>(kPositionUnitsPerWave))
        + static_cast<int32_t>((static_cast<int64_t>(routeAmount(p[pbwav])) * in.pitchBend) >> 17);
    k.env1Wav = static_cast<int32_t>(p[e1wav] * static_cast<float>(kPositionUnitsPerWave));
    k.modWav = routeAmount(p[modwav]);
    k.lfoWav = routeAmount(p[lfowav]);
    k.velWav = routeAmount(p[velwav]);
    k.keyWav = routeAmount(p[keywav]);
    k.subMode = whole(p, submode);
    k.subPosBase = static_cast<int32_t>(p[wavsub] * static_cast<float>(kPositionUnitsPerWave));
    // Ranges over about 0..32. In SubMode::env3 it scales envelope 3 into the sub's position.
    k.env3SubDepth = std::abs(static_cast<int32_t>(p[e3amt] - 32.0f));
    // Wrapping needs the upper switch on, a model other than v20, and a table that has upper
    // waves. Otherwise positions are clamped.
    k.upperWrap =
        on(p, upper) && whole(p, model) != static_cast<int>(Model::v20) && whole(p, wt) <= kLastTableWithUpperWaves;

    // Cutoff
    k.cutoffShared = static_cast<int32_t>(p[cutoff] * 256.0f)
        + static_cast<int32_t>((static_cast<int64_t>(routeAmount(p[pbvcf])) * in.pitchBend * 3) >> 19);
    k.env1Vcf = static_cast<int32_t>(333.0 * p[e1vcf]);
    // Rounded to nearest, unlike the other routes here, which truncate.
    k.keyVcf = static_cast<int32_t>(std::lround(90.112 * p[keyvcf]));
    k.velVcf = routeAmount(p[velvcf]);
    k.modVcf = routeAmount(p[modvcf]);
    k.lfoVcf = routeAmount(p[lfovcf]);
    k.filterCoefTable = tables.filterCoefTable.data();

    // Amplifier
    k.env2Vca = static_cast<int32_t>(520.1 * p[e2vca]);
    k.velVca = routeAmount(p[velvca]);
    k.modVca = routeAmount(p[modvca]);
    k.lfoVca = routeAmount(p[lfovca]);
    const int keyLoudness = whole(p, keyvca);
    // A zero amount leaves both sign and slope at 0, so setAmplifier skips the key scaling.
    k.keyVcaSign = keyLoudness < 0 ? -1 : (keyLoudness > 0 ? 1 : 0);
    k.keyVcaSlope = keyLoudness != 0 ? keyLoudnessSlope(keyLoudness) : 0;
    k.vcaCurve = tables.vcaCurve.data();

    k.pulseWidth = routeAmount(p[aopw]);
    k.pwmAmount = routeAmount(p[aopwm]);
    k.pwmSource = static_cast<PwmSource>(whole(p, aopwms));
    // Called last because it reads wavePosShared and cutoffShared, which are set above.
    applyWheelAndTouch(k, p, in.modWheel, in.aftertouch);
    return k;
}

const ChunkControls& ChunkControlsCache::controls(const float* params, const RateTables& tables,
                                                  const ModulationInputs& inputs, int oversampling)
{
    // Only these four inputs are compared, so a change to params, tables or oversampling is picked
    // up only after invalidate().
    const bool same = valid && inputs.modWheel == keptInputs.modWheel && inputs.aftertouch == keptInputs.aftertouch
        && inputs.pitchBend == keptInputs.pitchBend && inputs.masterTune == keptInputs.masterTune;
    if (!same)
    {
        kept = makeChunkControls(params, tables, inputs, oversampling);
        keptInputs = inputs;
        valid = true;
    }
    // The LFO value is written on every call, whether or not the controls were rebuilt.
    kept.lfoValue = inputs.lfoValue;
    return kept;
}

void applyWheelAndTouch(ChunkControls& k, const float* p, int32_t modWheel, int32_t aftertouch)
{
    using namespace param;
    // Capped only from above. For example, atmod 100 with full aftertouch already gives 32767, and
    // the wheel cannot push it further.
    k.modAmount = std::min(whole(p, atmod) * aftertouch / 100 + modWheel, 32767);
    // Wheel and aftertouch each add routeAmount * value * 63 >> 22 onto the shared position.
    k.wavePosBase = k.wavePosShared
        + static_cast<int32_t>((static_cast<int64_t>(routeAmount(p[whlwav])) * modWheel * 63) >> 22)
        + static_cast<int32_t>((static_cast<int64_t>(routeAmount(p[atwav])) * aftertouch * 63) >> 22);
    k.cutoffBase = k.cutoffShared
        + static_cast<int32_t>((static_cast<int64_t>(routeAmount(p[whlvcf])) * modWheel * 5) >> 19)
        + static_cast<int32_t>((static_cast<int64_t>(routeAmount(p[atvcf])) * aftertouch * 5) >> 19);
    // A Q15 gain where 32768 is unity; no aftertouch, or no route, leaves the level unchanged.
    k.touchFactor = static_cast<int32_t>((static_cast<int64_t>(routeAmount(p[atvca])) * aftertouch) >> 16) + 32768;
}

namespace {

// What the modulation routes read in this chunk.
struct ChunkSources
{
    int32_t lfo;       // the global LFO after the voice's fade-in, about +-32767
    int32_t env1;      // 0..32768
    int32_t env3;      // 0..32768
    int32_t vel;       // 0..32767
    int32_t key;       // keys above the lowest key the key routes count from
    int32_t mod;       // the modulation amount applied to the LFO
    int32_t env3Pitch; // envelope 3's pitch offset, in pitch units
};

// Steps the three envelopes; false once the amplifier's release has ended,
// which ends the voice.
inline bool stepEnvelopes(Voice& v, const ChunkControls& k)
{
    // Envelopes 1 and 2 follow the note's gate, while envelope 3 is always gated and runs in AD
    // mode. The voice ends only once envelope 2 is idle after release.
    envelopeStep(v.env1, k.env1, !v.released, false, k.attackRates, k.releaseFactors);
    envelopeStep(v.env2, k.env2, !v.released, false, k.attackRates, k.decayFactors);
    envelopeStep(v.env3, k.env3, true, true, k.attackRates, k.releaseFactors);
    if (v.env2.stage == EnvelopeStage::idle && v.released)
    {
        v.active = false;
        return false;
    }
    return true;
}

// The LFO fades in after the note starts (the LFO delay).
inline int32_t fadedLfo(Voice& v, const ChunkControls& k)
{
    // Capped at 32768, where the product shifted by 15 returns lfoValue itself. A step of 4096
    // reaches full after 8 updates, and the default 32768 gets there in one.
    v.lfoFade = std::min(v.lfoFade + k.lfoDelayStep, 32768);
    return (v.lfoFade * k.lfoValue) >> 15;
}

inline void glide(Voice& v)
{
    const int32_t distance = v.targetPitch - v.currentPitch;
    // The pitch moves one glideStep toward the target and snaps once it is within a step; a
    // glideStep of 0 or less jumps at once. For example, a distance of 250 with step 100 goes
    // +100, +100, then snaps.
    if (v.glideStep > 0 && std::abs(distance) > v.glideStep)
        v.currentPitch += distance > 0 ? v.glideStep : -v.glideStep;
    else
        v.currentPitch = v.targetPitch;
}

// Pitch and cutoff drift: new targets whenever the generator's low six bits
// come up zero, approached a sixteenth of the way per step. It steps at a
// fixed pace in time, not per chunk: stacked voices that drift apart faster
// at a higher rate would sum louder there.
inline void drift(Voice& v, const ChunkControls& k)
{
    // Runs driftSteps times, so several steps can fall in one chunk and none at all when the count
    // is 0.
    for (int step = 0; step < k.driftSteps; ++step)
    {
        const uint32_t first = Random::advance(v.rng);
        if ((first & 63u) == 0)
        {
            const uint32_t r1 = Random::advance(first);
            const uint32_t r2 = Random::advance(r1);
            // Storing the last draw keeps the generator's sequence unbroken across the extra two
            // draws.
            v.rng = r2;
            // The top ten bits give 0..1023, so the offset runs -512..511. With drift 100, the
            // pitch target lies within -128..127.
            v.pitchDriftTarget = k.drift * (static_cast<int32_t>(r1 >> 22) - 512) / 400;
            v.cutoffDriftTarget = (static_cast<int32_t>(r2 >> 22) - 512) * k.cutoffDriftDepth / 160;
        }
        else
            v.rng = first;
        // Each step closes 1/16 of the remaining gap, and the shift floors for negative gaps.
        v.pitchDrift += (v.pitchDriftTarget - v.pitchDrift) >> 4;
        v.cutoffDrift += (v.cutoffDriftTarget - v.cutoffDrift) >> 4;
    }
}

inline ChunkSources readSources(const Voice& v, const ChunkControls& k, int32_t lfo)
{
    ChunkSources s;
    s.lfo = lfo;
    // Q30 levels shifted by 15 give 0..32768.
    s.env1 = v.env1.level >> 15;
    s.env3 = v.env3.level >> 15;
    // Velocity 0..127 scales to 0..32767, so 127 gives 32767.
    s.vel = v.velocity * 32767 / 127;
    s.key = v.note - kLowestKeyForKeyRoutes;
    // The modulation amount is scaled by the faded LFO, so s.mod follows the LFO delay too.
    s.mod = mulQ15(k.modAmount, lfo);
    // Envelope 3 moves the pitch up to +-36 semitones, growing with the
    // square of its amount.
    s.env3Pitch = static_cast<int32_t>((static_cast<int64_t>(k.env3Amount) * s.env3 * k.env3Depth) >> 17);
    return s;
}

// Pitches of the wave, sub and analog oscillators, their phase increments
// and the band-limited levels those increments choose.
inline void setPitches(Voice& v, const ChunkControls& k, const ChunkSources& s)
{
    // The base pitch combines glide, drift and the voice's own expression pitch, so both
    // oscillators track it.
    const int32_t pitch = v.currentPitch + v.pitchDrift + v.expressionPitch;
    const int32_t oscPitch = pitch + k.oscPitchOffset
        + sumShifted(static_cast<int64_t>(k.modOsc) * s.mod, static_cast<int64_t>(k.lfoOsc) * s.lfo, 21)
        + (k.env3ToOsc ? s.env3Pitch : 0);
    const int32_t subPitch = pitch + k.subPitchOffset
        + sumShifted(static_cast<int64_t>(k.modSub) * s.mod, static_cast<int64_t>(k.lfoSub) * s.lfo, 21)
        + (k.env3ToSub ? s.env3Pitch : 0);
    v.oscPitch = oscPitch;
    v.subPitch = subPitch;
    v.oscInc = pitchToIncrement(oscPitch, k.noteZeroIncrement);
    v.subInc = pitchToIncrement(subPitch, k.noteZeroIncrement);
    // The analog oscillator follows the wave oscillator's full pitch plus its own offset. It gets
    // no band-limited level choice.
    v.analog.aoInc = pitchToIncrement(oscPitch + k.analogPitchOffset, k.noteZeroIncrement);
    // The levels are chosen from the increments, so they must come after the increments are set.
    const LevelChoice oscLevel = chooseLevel(v.oscInc, k.oversampled);
    const LevelChoice subLevel = chooseLevel(v.subInc, k.oversampled);
    v.oscLevel = oscLevel.level;
    v.oscLevelFade = oscLevel.fade;
    v.subLevel = subLevel.level;
    v.subLevelFade = subLevel.fade;
}

inline void setWavePositions(Voice& v, const ChunkControls& k, const ChunkSources& s)
{
    // The key route subtracts, and only for keys above the lowest key route key, because negative
    // key distances are clamped to 0.
    const int32_t oscPos = k.wavePosBase + mulQ15(k.env1Wav, s.env1)
        + static_cast<int32_t>((static_cast<int64_t>(k.modWav) * s.mod) >> 17)
        + static_cast<int32_t>((static_cast<int64_t>(k.lfoWav) * s.lfo) >> 17)
        + static_cast<int32_t>((static_cast<int64_t>(k.velWav) * s.vel) >> 17)
        - static_cast<int32_t>((static_cast<int64_t>(k.keyWav) * std::max(s.key, 0)) >> 7);
    int32_t subPos;
    switch (k.subMode)
    {
        case static_cast<int>(SubMode::direct): subPos = k.subPosBase; break;
        // At full depth (32) and a full envelope 3, this adds 32 * 32768 >> 6 = 16384 units.
        case static_cast<int>(SubMode::env3): subPos = k.subPosBase + ((k.env3SubDepth * s.env3) >> 6); break;
        default: subPos = oscPos + k.subPosBase; break; // "Off" and "Offset"
    }
    // Each position is limited after its own sum, so an offset sub position wraps or clamps on its
    // own.
    v.oscPos = limitPosition(oscPos, k);
    v.subPos = limitPosition(subPos, k);
}

inline void setCutoff(Voice& v, const ChunkControls& k, const ChunkSources& s)
{
    v.cutoffValue = v.cutoffDrift + k.cutoffBase + mulQ15(k.env1Vcf, s.env1)
        + static_cast<int32_t>(((static_cast<int64_t>(k.keyVcf) * s.key * 256) * 2217) >> 24)
        + static_cast<int32_t>((static_cast<int64_t>(k.velVcf) * s.vel) >> 17)
        + static_cast<int32_t>((static_cast<int64_t>(k.modVcf) * s.mod * 3) >> 19)
        + static_cast<int32_t>((static_cast<int64_t>(k.lfoVcf) * s.lfo * 3) >> 19);
    // The index is (cutoff + 8192) >> 5: -8192 reads entry 0, and 25856 or more reads the last
    // entry.
    int32_t coef = k.filterCoefTable[std::clamp((v.cutoffValue + 8192) >> 5, 0, kHighestCoefIndex)];
    // A negative stored coefficient takes the table value directly. Otherwise, for example, old
    // 1000 and new 2000 give 1500.
    if (k.vintage && v.filter.cutoffCoef >= 0)
        coef = v.filter.cutoffCoef + ((coef - v.filter.cutoffCoef) >> 1); // moves halfway per update
    v.filter.cutoffCoef = coef;
}

inline void setAmplifier(Voice& v, const ChunkControls& k, const ChunkSources& s)
{
    // Capped at 32767, so e >> 5 is at most 1023 and the next entry read below is at most 1024.
    const int32_t e = std::min(mulQ15(k.env2Vca, (v.env2.level >> 15)), 32767);
    const int32_t* curve = k.vcaCurve;
    // Interpolates linearly across 32 sub-steps between neighbouring curve entries.
    int64_t c = curve[e >> 5] + (((curve[(e >> 5) + 1] - curve[e >> 5]) * (e & 31)) >> 5);
    // Full velocity leaves c unchanged. Lower velocity scales it down in proportion to velVca.
    c = (c * (32768 - ((static_cast<int64_t>(k.velVca) * (32767 - s.vel)) >> 15))) >> 15;
    if (k.keyVcaSign != 0)
    {
        // A negative sign counts keys above the lowest key route key, and a positive sign counts
        // keys below 96. Both counts are held to 0..60.
        const int32_t distanceKeys = std::clamp(k.keyVcaSign < 0 ? s.key : 96 - v.note, 0, 60);
        // For example, slope 57 over 12 keys gives ((57 * 12 * 256) >> 6) / 45 = 2736 / 45 = 60.
        // That is no whole octave to shift, and expTable is then read at entry 240.
        const int32_t h = ((k.keyVcaSlope * distanceKeys * 256) >> 6) / 45; // 1/256 octave
        c >>= h >> 8;
        c = c * 65536 / expTable()[4 * (h & 255)];
    }
    // Mod, LFO and aftertouch each act as Q15 gains centred on 32768, applied one after another.
    c = (c * (((static_cast<int64_t>(k.modVca) * s.mod) >> 16) + 32768)) >> 15;
    c = (c * (((static_cast<int64_t>(k.lfoVca) * s.lfo) >> 16) + 32768)) >> 15;
    c = (c * k.touchFactor) >> 15;
    // The level is clamped to 0..65535 after every factor has been applied.
    v.ampLevel = static_cast<int32_t>(std::clamp<int64_t>(c, 0, 65535));
}

// Pulse width of the analog oscillator.
inline void setPulseWidth(Voice& v, const ChunkControls& k, const ChunkSources& s)
{
    int32_t width = k.pulseWidth;
    // Any other source leaves the base width unchanged.
    if (k.pwmSource == PwmSource::lfo)
        width += mulQ15(k.pwmAmount, s.lfo) / 2;
    else if (k.pwmSource == PwmSource::env1)
        width += mulQ15(k.pwmAmount, s.env1) / 2;
    // Whatever the modulation, the width stays within these bounds.
    v.pulseWidth = std::clamp(width, 1638, 31129);
}

} // namespace

bool controlUpdate(Voice& v, const ChunkControls& k)
{
    // An ended voice returns at once, and none of its other state is updated.
    if (!stepEnvelopes(v, k))
        return false;
    const int32_t lfo = fadedLfo(v, k);
    glide(v);
    drift(v, k);
    // Taken after the envelopes, glide and drift, so every setter below reads this update's
    // values.
    const ChunkSources s = readSources(v, k, lfo);
    setPitches(v, k, s);
    setWavePositions(v, k, s);
    setCutoff(v, k, s);
    setAmplifier(v, k, s);
    setPulseWidth(v, k, s);
    return true;
}

} // namespace qm
