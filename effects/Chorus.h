// Stereo chorus over the voice sum: a mono feed into a modulated delay line,
// read back at one to three moving taps ("I", "II", "I+II", "Ensemble").
#pragma once

#include "core/SampleRate.h"
#include "effects/SteadyRun.h"

#include <cstdint>
#include <vector>

namespace qm {

enum class ChorusMode : int
{
    one = 0,
    two = 1,
    oneAndTwo = 2,
    ensemble = 3
};

// The chorus controls, given once per span.
struct ChorusSettings
{
    ChorusMode mode = ChorusMode::one;
    float rate = 40.0f;  // %, 40 = the mode's own LFO rate
    float depth = 50.0f; // %, 50 = the mode's own depth
    float mix = 50.0f;   // %
};

class Chorus
{
public:
    static constexpr int kLineSize = 8192;

    // Sizes and clears both lines and resets the write index and LFO phases.
    void prepare(double hostRate);

    // Processes count samples in place (Q20).
    void process(int32_t* left, int32_t* right, int count, const ChorusSettings& settings);

    // For count samples held at (left, right): when the line already holds
    // what they would write, moves the write index and LFO phases as process
    // would, replaces left and right with the output every sample would get
    // and returns true. Otherwise changes nothing and returns false.
    bool skipSteady(int32_t& left, int32_t& right, int count, const ChorusSettings& settings);

private:
    struct Coefficients
    {
        int mode;
        uint32_t inc1, inc2;
        int64_t centre, depth1, depth2, mix;
    };
    Coefficients coefficients(const ChorusSettings& settings) const;

    double rate = kFallbackRate;
    std::vector<int32_t> lineLeft;
    std::vector<int32_t> lineRight;
    int writeIndex = 0;
    uint32_t phase1 = 0;
    uint32_t phase2 = 0;
    SteadyRun steady; // both lines get the same writes
};

} // namespace qm
