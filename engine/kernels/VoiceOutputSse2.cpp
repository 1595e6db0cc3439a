// The output pass with voices in SSE2 lanes: four voices to a register, two
// registers (8 voices) side by side. Compiled with -msse2 only.
#include "engine/kernels/VoiceKernelEntries.h"

#if QUENMORA_X86_KERNELS

#include "engine/kernels/LaneOpsSse2.h"
#include "engine/kernels/VoiceOutputLanes.h"

namespace qm::sse2 {

void renderLanes(const VoiceLane* lanes, int count, const OutputPass& pass)
{
    renderLanesWith<Sse2>(lanes, count, pass);
}

void amplifyLanes(const int32_t (*filtered)[kMaxInternalChunk], const VoiceLane* lanes, int count,
                  const OutputPass& pass)
{
    amplifyLanesWith<Sse2>(filtered, lanes, count, pass);
}

} // namespace qm::sse2

#endif
