// The wave and sub oscillators with samples in SSE2 lanes. Compiled with
// -msse2 only.
#include "engine/kernels/VoiceKernelEntries.h"

#if QUENMORA_X86_KERNELS

#include "engine/kernels/LaneOpsSse2.h"
#include "engine/kernels/OscillatorLanes.h"

namespace qm::sse2 {

void runOscillator(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int32_t* mix, int n,
                   OscillatorMix mode)
{
    runOscillatorWith<Sse2>(taps, phase, increment, weight, mix, n, mode);
}

} // namespace qm::sse2

#endif
