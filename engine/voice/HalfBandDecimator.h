// Brings the voices' mix from twice the host rate back to the host rate: a
// 47-tap half-band low-pass, evaluated at every second sample. Carries the
// last 46 input samples from one chunk to the next; delays by 11 output
// samples.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

constexpr int kHalfBandTaps = 47;
constexpr int kHalfBandCentre = 23;
constexpr int kDecimatorHistory = 46;
constexpr int kMaxInternalChunk = 64;                                       // 32 host samples, doubled
constexpr int kDecimatorBuffer = kDecimatorHistory + kMaxInternalChunk + 9; // 119, as the frame sizes it

// Q16, symmetric about tap 23; the even taps other than 23 are zero. The
// transient levels are decimated with the same taps.
extern const int32_t halfBandTaps[kHalfBandTaps];

class HalfBandDecimator
{
public:
    // Clears the history (silence).
    void reset();

    // Whether the history is all zeros: silence in then gives silence out
    // and leaves the history as it is.
    bool silent() const;

    // Decimates 2 * count input samples into count output samples.
    void process(const int32_t* input, int count, int32_t* output);

    // Where load puts the input, right after the history: room for
    // kMaxInternalChunk samples and 9 more. A mix summed here in place needs
    // no copy, and the filter reads no freshly copied samples (reading a
    // copy just made, at other offsets than it was written, stalls the loads).
    int32_t* inputArea() { return x.data() + kDecimatorHistory; }

    // process in three steps, for kernels that do the middle one their own
    // way: load puts the input after the history (unless it is already in
    // inputArea()) and returns the start of the history; filter reads that
    // (2 * count + 46 samples, and the buffer is readable 8 samples past
    // them); keepHistory moves the last 46 input samples to the front for
    // the next chunk.
    const int32_t* load(const int32_t* input, int count);
    static void filter(const int32_t* x, int first, int count, int32_t* output); // outputs first..count-1
    void keepHistory(int count);

private:
    std::array<int32_t, kDecimatorBuffer> x {};
};

} // namespace qm
