/*
 * Picks a category from a preset's values by a fixed chain of tests, each returning at once, so
 * earlier tests win: the transient reference, the arpeggiator, envelope 3, pitch, then envelope 2
 * attack and sustain, then wavetable and key mode. The final fallback is "Brass".
 */
#include "library/CategoryClassifier.h"

#include <cmath>

namespace qm {

namespace {

// Voice mode "Mono".
constexpr int kMonoMode = 3;

bool isOneOf(int value, std::initializer_list<int> list)
{
    for (const int v : list)
        if (v == value)
            return true;
    return false;
}

} // namespace

juce::String classifyCategory(const Preset& preset)
{
    const auto value = [&preset](qm::param::Slot slot) {
        return static_cast<double>(preset.values[static_cast<size_t>(slot)]);
    };
    const int wavetable = static_cast<int>(value(qm::param::wt));
    const bool mono = static_cast<int>(value(qm::param::keymode)) == kMonoMode;
    const double attack2 = value(qm::param::e2a);

    if (preset.transientRef.isNotEmpty())
        return "Transient";
    if (value(qm::param::arpon) > 0.5)
        return "Arp";
    // Envelope 3 routed to oscillator or sub, an amount more than 14 away from 32 either way and a
    // decay above 25: e3amt 10 gives |10 - 32| = 22, so "FX".
    if ((value(qm::param::e3osc) > 0.5 || value(qm::param::e3sub) > 0.5)
        && std::fabs(value(qm::param::e3amt) - 32.0) > 14.0 && value(qm::param::e3d) > 25.0)
        return "FX";
    if (value(qm::param::semi1) < 8.0)
        return "Bass";
    if (mono && value(qm::param::semi1) <= 12.0 && value(qm::param::cutoff) < 30.0)
        return "Bass";
    if (attack2 >= 30.0)
        return "Atmosphere";
    if (attack2 >= 16.0)
    {
        if (isOneOf(wavetable, { 16, 26, 27 }))
            return "Vox";
        return value(qm::param::e1wav) > 25.0 ? "Sweep" : "Pad";
    }
    // A low envelope 2 sustain: decay below 22 gives "Percussion", longer decays "Bell" or "Pluck"
    // by wavetable.
    if (value(qm::param::e2s) < 6.0)
    {
        if (value(qm::param::e2d) < 22.0)
            return "Percussion";
        return isOneOf(wavetable, { 2, 4, 12, 18, 19 }) ? "Bell" : "Pluck";
    }
    if (isOneOf(wavetable, { 14, 22 }))
        return "Organ";
    if (mono)
        return "Lead";
    if (value(qm::param::e1wav) > 30.0)
        return "Sweep";
    if (attack2 < 6.0)
        return "Keys";
    return "Brass";
}

} // namespace qm
