// What the effect controls among the parameter slots ask of the chorus, the
// delay and the reverb: the effects know only their own settings.
#pragma once

#include "effects/Chorus.h"
#include "effects/Delay.h"
#include "effects/Reverb.h"

namespace qm {

ChorusSettings chorusSettings(const float* slots);
DelaySettings delaySettings(const float* slots);
ReverbSettings reverbSettings(const float* slots);

} // namespace qm
