// Last stage of the block render: volume, DC blocker and soft clip, from the
// Q20 integer mix to float output. One instance per channel.
#pragma once

#include <cstdint>

namespace qm {

constexpr int32_t kFullScale = 1 << 20; // Q20: 1.0 at the output

class OutputStage
{
public:
    // Volume in dB as the `volume` slot holds it; 0 dB is unity (32768).
    static int32_t volumeGain(float decibels);

    // Converts n mix samples with the given gain; keeps the DC blocker state.
    void process(const int32_t* mix, float* out, int n, int32_t gain);

    // process for both channels in one loop: each sample's DC blocker step
    // waits for the one before, so two independent channels side by side
    // keep the processor busy while each waits.
    static void processPair(OutputStage& left, OutputStage& right, const int32_t* mixLeft, const int32_t* mixRight,
                            float* outLeft, float* outRight, int n, int32_t gain);

    // Whether n samples of a mix held at `mix` would leave the DC blocker as
    // it is and give silence: then the output is zeros and process need not run.
    bool settled(int32_t mix, int32_t gain) const;

    // Passes |z| up to 0.75 of full scale, then bends into tanh; saturates at
    // 0.99999 of full scale.
    static int32_t softClip(int64_t z)
    {
        const int64_t magnitude = z < 0 ? -z : z;
        return magnitude <= kClipKnee ? static_cast<int32_t>(z) : bend(z);
    }

private:
    static constexpr int32_t kClipKnee = 786432; // 0.75 of full scale: below it the signal passes
    static int32_t bend(int64_t z);              // softClip above the knee

    // One sample: the DC blocker's step and the soft clip, as a Q20 value.
    int32_t step(int64_t y);

    int64_t dcState = 0;
    int64_t previousInput = 0;
};

} // namespace qm
