// Stereo reverb: a mono feed through a pre-delay into eight parallel damped
// combs and four series all-passes per channel (the Freeverb layout), in Q20
// integers, cross-mixed for width and added to the attenuated dry signal.
#pragma once

#include "core/SampleRate.h"
#include "effects/SteadyRun.h"

#include <cstdint>
#include <vector>

namespace qm {

// The reverb controls, given once per span.
struct ReverbSettings
{
    float size = 60.0f;     // %
    float damp = 45.0f;     // %
    float preDelay = 20.0f; // ms
    float width = 100.0f;   // %
    float mix = 25.0f;      // %
};

class Reverb
{
public:
    static constexpr int kNumCombs = 8;
    static constexpr int kNumAllpasses = 4;

    // Sizes every buffer for the host rate (right channel 23 samples longer at
    // 44.1 kHz) and clears buffers, positions and damping stores.
    void prepare(double hostRate);

    // Processes count samples in place (Q20).
    void process(int32_t* left, int32_t* right, int count, const ReverbSettings& settings);

    // For count samples held at (left, right): when the pre-delay, every comb
    // (buffer and damping store) and every all-pass already hold what those
    // samples would leave in them, moves every position as process would,
    // replaces left and right with the output every sample would get and
    // returns true. Otherwise changes nothing and returns false.
    bool skipSteady(int32_t& left, int32_t& right, int count, const ReverbSettings& settings);

    int preDelayLength() const { return static_cast<int>(preDelay.size()); }
    int combLength(int channel, int k) const { return combs[channel][k].length; }
    int allpassLength(int channel, int k) const { return allpasses[channel][k].length; }

private:
    struct Comb
    {
        std::vector<int32_t> buffer;
        int length = 0;
        int index = 0;
        int32_t store = 0;
        SteadyRun steady;
    };

    struct Allpass
    {
        std::vector<int32_t> buffer;
        int length = 0;
        int index = 0;
        SteadyRun steady;
    };

    struct Coefficients
    {
        int preSamples;
        int64_t damping, feedback, wet1, wet2, mix;
    };
    Coefficients coefficients(const ReverbSettings& settings) const;

    double rate = kFallbackRate;
    std::vector<int32_t> preDelay;
    int preDelayIndex = 0;
    SteadyRun preDelaySteady;
    Comb combs[2][kNumCombs];
    Allpass allpasses[2][kNumAllpasses];
};

} // namespace qm
