// One voice of the 64-voice pool: what the allocation decided (key, pitch,
// pan, start order) and everything its render keeps between chunks.
#pragma once

#include "engine/voice/Envelopes.h"

#include <cstdint>

namespace qm {

constexpr int kMaxVoices = 64;
constexpr int32_t kCentrePan = 23170; // Q15 sin(45 degrees)

// The resonant filter's memory: four one-pole stages (Q20) and the last
// coefficient (Q24), which the vintage update moves toward its target.
struct FilterState
{
    int32_t stage1 = 0;
    int32_t stage2 = 0;
    int32_t stage3 = 0;
    int32_t stage4 = 0;
    int32_t cutoffCoef = -1; // -1: not set since the voice started from silence

    // A voice starting from silence: no ringing, no coefficient to glide from.
    void reset() { *this = FilterState {}; }

    // Back from a 64-bit working copy; the stages never leave 32 bits.
    void keepStages(int64_t s1, int64_t s2, int64_t s3, int64_t s4)
    {
        stage1 = static_cast<int32_t>(s1);
        stage2 = static_cast<int32_t>(s2);
        stage3 = static_cast<int32_t>(s3);
        stage4 = static_cast<int32_t>(s4);
    }
};

// The analog-style oscillator's phases and its two one-pole memories.
struct AnalogOscState
{
    uint32_t aoPhase = 0;
    uint32_t aoInc = 0;
    uint32_t aoSubPhase = 0;
    int32_t triangleState = 0; // integrator of the triangle wave
    int32_t lowCutState = 0;   // the low-cut filter's low-pass memory
};

struct Voice
{
    // Allocation
    bool active = false;
    bool released = false;  // key up: releasing
    bool sustained = false; // key went up while the pedal was down
    int32_t note = 60;
    int32_t velocity = 100; // after the velocity curve, 1..127
    int32_t groupIndex = 0; // position among the voices one note started
    int32_t groupSize = 1;
    uint32_t serial = 0;      // start order; larger is later
    int32_t pitchOffset = 0;  // 1/256 semitone from the key
    int32_t currentPitch = 0; // 1/256 semitone, moves toward targetPitch
    int32_t targetPitch = 0;
    int32_t glideStep = 0;       // per chunk; 0 jumps
    int32_t expressionPitch = 0; // the note's own bend (1/256 semitone), past the glide
    int32_t panLeft = kCentrePan;
    int32_t panRight = kCentrePan;
    uint32_t rng = 0; // drift and noise generator, seeded per voice

    // Envelopes and modulation
    EnvelopeState env1;  // filter and waves
    EnvelopeState env2;  // amplifier
    EnvelopeState env3;  // pitch and sub waves (attack-decay)
    int32_t lfoFade = 0; // Q15, grows to 32768 after note start
    int32_t pitchDrift = 0;
    int32_t cutoffDrift = 0;
    int32_t pitchDriftTarget = 0;
    int32_t cutoffDriftTarget = 0;
    int32_t ampLevel = 0; // Q15 gain, 0..65535
    int32_t pulseWidth = 16384;
    int32_t cutoffValue = 0; // 1/256 cutoff step

    // Wave and sub oscillators
    uint32_t oscPhase = 0;
    uint32_t subPhase = 0;
    uint32_t oscInc = 0;
    uint32_t subInc = 0;
    int32_t oscLevel = 0; // band-limited level 0..9
    int32_t subLevel = 0;
    int32_t oscLevelFade = 0; // weight 0..255 of the next richer level
    int32_t subLevelFade = 0;
    int32_t oscPos = 0; // 1/256 wave
    int32_t subPos = 0;
    int32_t oscPitch = 0; // modulated pitches of the chunk, 1/256 semitone
    int32_t subPitch = 0;

    // Transient sample player
    uint64_t samplePos = 0; // 32.32 samples of level 0
    uint64_t sampleInc = 0;
    bool sampleDone = false;

    FilterState filter;
    AnalogOscState analog;

    // Control chunks: a chunk may span several render calls, its voices
    // updated once at its start and their ramps going on where they were.
    // A voice started mid-chunk takes its update at once; its ramps then
    // start there and are part of the way at the next chunk's start.
    bool updateDue = true; // started since its last update
    int32_t rampCoef0 = 0; // the cutoff coefficient and the gain the ramps start from
    int32_t rampGain0 = 0;
    int rampAge = 0; // internal samples since the ramps started
};

} // namespace qm
