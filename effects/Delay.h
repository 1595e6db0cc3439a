// Stereo echo with free or tempo-synchronised time, feedback through a one-pole
// tone filter, optional ping-pong routing and a wet level over the dry signal.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class Delay
{
public:
    // Sizes both lines to the smallest power of two not below 2.2 s of audio
    // and clears lines, write index, smoothed time and tone filters.
    void prepare(double hostRate);

    // Processes count samples in place (Q20). tempo: host tempo in bpm.
    void process(int32_t* left, int32_t* right, int count, const float* params, double tempo);

    // Length of each delay line in samples.
    int lineLength() const { return length; }

    // Current glided delay time in 1/256 samples (0 until the first process call).
    int64_t smoothedDelay() const { return smoothed; }

private:
    double rate = 44100.0;
    std::vector<int32_t> lineLeft;
    std::vector<int32_t> lineRight;
    int length = 0;
    int writeIndex = 0;
    int64_t smoothed = 0;
    int32_t toneLeft = 0;
    int32_t toneRight = 0;
};

} // namespace qm
