// Stereo chorus over the voice sum: a mono feed into a modulated delay line,
// read back at one to three moving taps ("I", "II", "I+II", "Ensemble").
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class Chorus
{
public:
    static constexpr int lineSize = 8192;

    // Sizes and clears both lines and resets the write index and LFO phases.
    void prepare(double hostRate);

    // Processes count samples in place (Q20). params: the engine's slots.
    void process(int32_t* left, int32_t* right, int count, const float* params);

private:
    double rate = 44100.0;
    std::vector<int32_t> lineLeft;
    std::vector<int32_t> lineRight;
    int writeIndex = 0;
    uint32_t phase1 = 0;
    uint32_t phase2 = 0;
};

} // namespace qm
