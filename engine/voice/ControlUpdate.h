// The once-per-chunk update of a voice: envelopes, LFO delay, glide, drift,
// and every modulation route into pitch, wave positions, cutoff, amplifier
// and pulse width. The parameters are scaled to integers once per chunk
// (ChunkControls); the per-voice update is integer only.
#pragma once

#include "engine/voice/Envelopes.h"
#include "engine/voice/RateTables.h"
#include "engine/voice/Voice.h"
#include "params/ParamValues.h"

#include <cstdint>

namespace qm {

// Engine-wide controller values for the chunk.
struct ModulationInputs
{
    int32_t lfoValue = 0;   // -32767..32767
    int32_t modWheel = 0;   // 0..32767
    int32_t aftertouch = 0; // 0..32767
    int32_t pitchBend = 0;  // -32767..32767
    bool masterTune = true; // false while the keys play absolute pitches
};

struct ChunkControls
{
    // Envelopes
    EnvelopeIndices env1, env2, env3;
    const int32_t* attackRates = nullptr;
    const int32_t* releaseFactors = nullptr; // envelopes 1 and 3
    const int32_t* decayFactors = nullptr;   // envelope 2
    int32_t lfoDelayStep = 32768;
    int32_t lfoValue = 0;

    // Drift
    int32_t drift = 0;
    int32_t cutoffDriftDepth = 0;
    int driftSteps = 1; // drift steps due in this chunk (see RateTables::driftClockPerChunk)

    int32_t modAmount = 0; // wheel plus aftertouch, before the LFO

    // Pitch
    int32_t env3Amount = 0; // q, about +-1024
    int32_t env3Depth = 0;  // (|q| * 36) >> 10
    bool env3ToOsc = false;
    bool env3ToSub = false;
    int32_t oscPitchOffset = 0; // transpose, tune and bend as routed
    int32_t subPitchOffset = 0; // the same plus the sub detune
    int32_t analogPitchOffset = 0;
    int32_t modOsc = 0, lfoOsc = 0, modSub = 0, lfoSub = 0;
    int64_t noteZeroIncrement = 0;
    bool oversampled = true;

    // Wave positions (1/256 wave)
    int32_t wavePosShared = 0; // the control plus the bend route
    int32_t wavePosBase = 0;   // the same plus the wheel and aftertouch routes
    int32_t env1Wav = 0, modWav = 0, lfoWav = 0, velWav = 0, keyWav = 0;
    int subMode = 0;
    int32_t subPosBase = 0;
    int32_t env3SubDepth = 0;
    bool upperWrap = false; // positions run over 128 waves and wrap
    bool vintage = false;

    // Cutoff (1/256 step)
    int32_t cutoffShared = 0; // the control plus the bend route
    int32_t cutoffBase = 0;   // the same plus the wheel and aftertouch routes
    int32_t env1Vcf = 0, keyVcf = 0, velVcf = 0, modVcf = 0, lfoVcf = 0;
    const int32_t* filterCoefTable = nullptr;

    // Amplifier
    int32_t env2Vca = 0, velVca = 0, modVca = 0, lfoVca = 0;
    int32_t touchFactor = 32768; // Q15 gain from Touch>Loudness
    int keyVcaSign = 0;          // -1 high notes, +1 low notes, 0 off
    int32_t keyVcaSlope = 0;
    const int32_t* vcaCurve = nullptr;

    // Analog oscillator pulse width
    int32_t pulseWidth = 16384;
    int32_t pwmAmount = 0;
    PwmSource pwmSource = PwmSource::lfo;
};

ChunkControls makeChunkControls(const float* params, const RateTables& tables, const ModulationInputs& inputs,
                                int oversampling);

// makeChunkControls for a run of chunks whose parameters hold still (a
// block's): worked out again only when the parameters, tables or rate are
// new (invalidate) or an input other than the LFO moved; the LFO value is
// set on the kept controls.
class ChunkControlsCache
{
public:
    void invalidate() { valid = false; }
    const ChunkControls& controls(const float* params, const RateTables& tables, const ModulationInputs& inputs,
                                  int oversampling);

private:
    ChunkControls kept;
    ModulationInputs keptInputs;
    bool valid = false;
};

// Sets what the wheel and aftertouch move; a note with its own expression
// gets its own copy of the controls with its values added to the shared ones.
void applyWheelAndTouch(ChunkControls& k, const float* params, int32_t modWheel, int32_t aftertouch);

// Runs the update; returns false when the voice ended (its amplitude envelope
// finished after release) and is now inactive.
bool controlUpdate(Voice& voice, const ChunkControls& k);

// Parameter helpers shared with the tests: the 0..252 table index of a 0..63
// control, the decay/release time remap below 20, and a -100..100 % amount
// in Q15.
double remapDecayTime(double value);
int32_t routeAmount(double percent);

} // namespace qm
