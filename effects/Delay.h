// Stereo echo with free or tempo-synchronised time, feedback through a one-pole
// tone filter, optional ping-pong routing and a wet level over the dry signal.
#pragma once

#include "core/SampleRate.h"
#include "effects/SteadyRun.h"

#include <cstdint>
#include <vector>

namespace qm {

// The delay controls, given once per span.
struct DelaySettings
{
    bool sync = false;
    float time = 375.0f;    // ms, when not synchronised
    int division = 4;       // 1/32, 1/16T, 1/16, 1/16., 1/8T, 1/8, 1/8., 1/4T, 1/4, 1/4.
    float feedback = 35.0f; // %
    bool pingPong = true;
    float tone = 60.0f; // %, 100 = brightest
    float mix = 25.0f;  // %
};

class Delay
{
public:
    // Sizes both lines to the smallest power of two not below 2.2 s of audio
    // and clears lines, write index, smoothed time and tone filters.
    void prepare(double hostRate);

    // Processes count samples in place (Q20). tempo: host tempo in bpm.
    void process(int32_t* left, int32_t* right, int count, const DelaySettings& settings, double tempo);

    // For count samples held at (left, right): when both lines and tone
    // filters already hold what those samples would leave in them, glides the
    // delay time and moves the write index as process would, replaces left
    // and right with the output every sample would get and returns true.
    // Otherwise changes nothing and returns false.
    bool skipSteady(int32_t& left, int32_t& right, int count, const DelaySettings& settings, double tempo);

    // Length of each delay line in samples.
    int lineLength() const { return length; }

    // Current glided delay time in 1/256 samples (0 until the first process call).
    int64_t smoothedDelay() const { return smoothed; }

private:
    struct Coefficients
    {
        int64_t target, feedback, tone, mix;
        bool pingPong;
    };
    Coefficients coefficients(const DelaySettings& settings, double tempo) const;

    double rate = kFallbackRate;
    std::vector<int32_t> lineLeft;
    std::vector<int32_t> lineRight;
    int length = 0;
    int writeIndex = 0;
    int64_t smoothed = 0;
    int32_t toneLeft = 0;
    int32_t toneRight = 0;
    SteadyRun steadyLeft;
    SteadyRun steadyRight;
};

} // namespace qm
