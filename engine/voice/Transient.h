// A loaded transient sample: a short recording that a voice plays in place of
// its wave oscillator. Built by the loader, then published to the engine and
// never changed again (new settings publish a copy); shared by reference
// counting between the processor and the engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

constexpr int kTransientLevels = 4;
constexpr int kMinPlayableTransient = 17; // shorter samples leave the wave oscillator playing

struct Transient
{
    std::string name;
    std::string ref; // the reference it was loaded under
    int32_t sampleRate = 22050;
    int32_t rootKey = 60;  // the key that plays the recorded pitch
    int32_t loopStart = 0; // samples
    int32_t loopEnd = 0;   // samples; 0 or less: no loop points
    bool loopOn = false;
    // Level 0 is the sample; levels 1 to 3 hold it at half, a quarter and an
    // eighth of the rate (empty when the level before is too short).
    std::array<std::vector<int16_t>, kTransientLevels> levels;

    int length() const { return static_cast<int>(levels[0].size()); }
    bool playable() const { return length() >= kMinPlayableTransient; }
};

} // namespace qm
