#include "engine/kernels/VoiceKernel.h"

#include "engine/kernels/VoiceKernelEntries.h"
#include "engine/voice/FeedbackLanes.h"
#include "engine/voice/SaturatorPairs.h"

#include <algorithm>

namespace qm {

namespace {

constexpr int kSmallestSimdGroup = 3;

// With the analog filter's feedback on, each SIMD lane waits on its own
// chain with two gathers per sample; a group of up to four voices goes
// faster as independent scalar chains side by side (FeedbackLanes.h).
bool feedbackChainsGoScalar(const VoiceLane* lanes, int count, const FilterConstants& filter)
{
    return filter.analog && count <= kScalarPassVoices
        && std::any_of(lanes, lanes + count, [](const VoiceLane& l) { return l.feedback != 0; });
}

bool processorHas(VoiceKernel kernel)
{
#if QUENMORA_X86_KERNELS
    __builtin_cpu_init(); // the answer may be wanted before static constructors ran
    switch (kernel)
    {
        case VoiceKernel::scalar: return true;
        case VoiceKernel::sse2: return __builtin_cpu_supports("sse2");
        case VoiceKernel::avx2: return __builtin_cpu_supports("avx2");
    }
    return false;
#else
    return kernel == VoiceKernel::scalar;
#endif
}

// The SIMD kernels read the saturator from its pairs without range tests.
bool simdChecksPass()
{
    static const bool pass = saturatorPairsMatchTable();
    return pass;
}

} // namespace

const char* voiceKernelName(VoiceKernel kernel)
{
    switch (kernel)
    {
        case VoiceKernel::scalar: return "scalar";
        case VoiceKernel::sse2: return "sse2";
        case VoiceKernel::avx2: return "avx2";
    }
    return "?";
}

bool voiceKernelAvailable(VoiceKernel kernel)
{
    if (kernel == VoiceKernel::scalar)
        return true;
    return processorHas(kernel) && simdChecksPass();
}

VoiceKernel preferredVoiceKernel()
{
    static const VoiceKernel preferred = [] {
        // Every engine asks this first: the saturator's tables are built here,
        // not in a render (the scalar pass reads the columns too).
        if (!simdChecksPass())
            return VoiceKernel::scalar;
        if (voiceKernelAvailable(VoiceKernel::avx2))
            return VoiceKernel::avx2;
        if (voiceKernelAvailable(VoiceKernel::sse2))
            return VoiceKernel::sse2;
        return VoiceKernel::scalar;
    }();
    return preferred;
}

int groupVoices(VoiceKernel kernel)
{
    switch (kernel)
    {
        case VoiceKernel::sse2: return 8;
        case VoiceKernel::avx2: return 16;
        default: return kScalarPassVoices;
    }
}

void renderVoiceGroup(VoiceKernel kernel, const VoiceLane* lanes, int count, const OutputPass& pass)
{
    // Larger groups in pieces the kernel takes.
    const int size = groupVoices(kernel);
    for (; count > size; count -= size, lanes += size)
        renderVoiceGroup(kernel, lanes, size, pass);
#if QUENMORA_X86_KERNELS
    if (kernel != VoiceKernel::scalar && count >= kSmallestSimdGroup && lanesFitSimdKernels(lanes, count, pass.filter))
    {
        if (!feedbackChainsGoScalar(lanes, count, pass.filter))
            return kernel == VoiceKernel::avx2 ? avx2::renderLanes(lanes, count, pass)
                                               : sse2::renderLanes(lanes, count, pass);
        // The filter's chains in the scalar pass, the amplifier and pan in
        // the kernel.
        int32_t filtered[kScalarPassVoices][kMaxInternalChunk];
        if (filterFeedbackLanes(lanes, count, pass, filtered))
            return kernel == VoiceKernel::avx2 ? avx2::amplifyLanes(filtered, lanes, count, pass)
                                               : sse2::amplifyLanes(filtered, lanes, count, pass);
    }
#else
    (void)kernel;
#endif
    renderLanesScalar(lanes, count, pass);
}

bool oscillatorFitsKernels(const OscillatorTaps& taps)
{
    return taps.blend == 0
        || (taps.plain[1].fracShift == taps.plain[0].fracShift && taps.rich[1].fracShift == taps.rich[0].fracShift);
}

void runOscillatorKernel(VoiceKernel kernel, const OscillatorTaps& taps, uint32_t& phase, uint32_t increment,
                         int32_t weight, int32_t* mix, int n, OscillatorMix mode)
{
#if QUENMORA_X86_KERNELS
    if (oscillatorFitsKernels(taps))
    {
        if (kernel == VoiceKernel::avx2)
            return avx2::runOscillator(taps, phase, increment, weight, mix, n, mode);
        if (kernel == VoiceKernel::sse2)
            return sse2::runOscillator(taps, phase, increment, weight, mix, n, mode);
    }
#else
    (void)kernel;
#endif
    int64_t acc[kMaxInternalChunk] = {};
    runOscillator(taps, phase, increment, weight, acc, n);
    for (int i = 0; i < n; ++i)
    {
        if (mode == OscillatorMix::first)
            mix[i] = static_cast<int32_t>(acc[i]);
        else if (mode == OscillatorMix::last)
            mix[i] = static_cast<int32_t>((mix[i] + acc[i]) >> 15);
        else
            mix[i] = static_cast<int32_t>(acc[i] >> 15);
    }
}

void decimateKernel(VoiceKernel kernel, HalfBandDecimator& decimator, const int32_t* input, int count, int32_t* output)
{
    const int32_t* x = decimator.load(input, count);
    int done = 0;
#if QUENMORA_X86_KERNELS
    if (kernel == VoiceKernel::avx2)
        done = avx2::decimate(x, count, output);
#else
    (void)kernel;
#endif
    HalfBandDecimator::filter(x, done, count, output);
    decimator.keepHistory(count);
}

} // namespace qm
