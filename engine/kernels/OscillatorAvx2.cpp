// The wave and sub oscillators with samples in AVX2 lanes. Compiled with
// -mavx2, called only when the processor has AVX2.
#include "engine/kernels/VoiceKernelEntries.h"

#if QUENMORA_X86_KERNELS

#include "engine/kernels/LaneOpsAvx2.h"
#include "engine/kernels/OscillatorLanes.h"

namespace qm::avx2 {

void runOscillator(const OscillatorTaps& taps, uint32_t& phase, uint32_t increment, int32_t weight, int32_t* mix, int n,
                   OscillatorMix mode)
{
    runOscillatorWith<Avx2>(taps, phase, increment, weight, mix, n, mode);
}

} // namespace qm::avx2

#endif
