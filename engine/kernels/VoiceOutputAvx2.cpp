// The output pass with voices in AVX2 lanes: eight voices to a register, two
// registers (16 voices) side by side. Compiled with -mavx2, called only when
// the processor has AVX2.
#include "engine/kernels/VoiceKernelEntries.h"

#if QUENMORA_X86_KERNELS

#include "engine/kernels/LaneOpsAvx2.h"
#include "engine/kernels/VoiceOutputLanes.h"

namespace qm::avx2 {

void renderLanes(const VoiceLane* lanes, int count, const OutputPass& pass)
{
    renderLanesWith<Avx2>(lanes, count, pass);
}

void amplifyLanes(const int32_t (*filtered)[kMaxInternalChunk], const VoiceLane* lanes, int count,
                  const OutputPass& pass)
{
    amplifyLanesWith<Avx2>(filtered, lanes, count, pass);
}

} // namespace qm::avx2

#endif
