/*
 * Copies the chorus, delay and reverb controls out of the parameter slot array into each effect's
 * own settings struct, one function per effect. The functions keep no state and can be called in
 * any order.
 */
#include "engine/frame/EffectSettings.h"

#include "params/ParamDefs.h"
#include "params/ParamValues.h"

#include <algorithm>

namespace qm {

namespace {

constexpr int kLastChorusMode = static_cast<int>(ChorusMode::ensemble);

} // namespace

ChorusSettings chorusSettings(const float* slots)
{
    ChorusSettings s;
    // The mode slot is clamped to 0..kLastChorusMode, so a slot value past the last mode still
    // yields a valid ChorusMode.
    s.mode = static_cast<ChorusMode>(std::clamp(slotInt(slots[param::chmode]), 0, kLastChorusMode));
    s.rate = slots[param::chrate];
    s.depth = slots[param::chdepth];
    s.mix = slots[param::chmix];
    return s;
}

DelaySettings delaySettings(const float* slots)
{
    DelaySettings s;
    // Switch slots become bools through slotIsOn. Time and division are both copied whatever sync
    // says, so the delay makes that choice.
    s.sync = slotIsOn(slots[param::dlsync]);
    s.time = slots[param::dltime];
    s.division = slotInt(slots[param::dldiv]);
    s.feedback = slots[param::dlfeed];
    s.pingPong = slotIsOn(slots[param::dlping]);
    s.tone = slots[param::dltone];
    s.mix = slots[param::dlmix];
    return s;
}

ReverbSettings reverbSettings(const float* slots)
{
    ReverbSettings s;
    s.size = slots[param::rvsize];
    s.damp = slots[param::rvdamp];
    s.preDelay = slots[param::rvpre];
    s.width = slots[param::rvwidth];
    s.mix = slots[param::rvmix];
    return s;
}

} // namespace qm
