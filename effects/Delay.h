// Stereo echo with free or tempo-synchronised time, feedback through a one-pole
// tone filter, optional ping-pong routing and a wet level over the dry signal.
#pragma once

#include "core/SampleRate.h"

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

    // Length of each delay line in samples.
    int lineLength() const { return length; }

    // Current glided delay time in 1/256 samples (0 until the first process call).
    int64_t smoothedDelay() const { return smoothed; }

private:
    double rate = kFallbackRate;
    std::vector<int32_t> lineLeft;
    std::vector<int32_t> lineRight;
    int length = 0;
    int writeIndex = 0;
    int64_t smoothed = 0;
    int32_t toneLeft = 0;
    int32_t toneRight = 0;
};

} // namespace qm
