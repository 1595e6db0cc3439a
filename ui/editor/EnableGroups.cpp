/*
 * Decides for each enable group whether its controls matter, reading plain parameter values from
 * the tree. Switch parameters count as on above 0.5; unison compares the whole key mode index with
 * unison, and sub waves need a sub mode other than off on a model other than 2.0. Glide counts as
 * on while its amount is above 0.5.
 */
#include "ui/editor/EnableGroups.h"

#include "params/ParamValues.h"
#include "ui/controls/ParameterAccess.h"

namespace qm::ui {

namespace {
constexpr float kSwitchOn = 0.5f;
constexpr float kGlideOn = 0.5f;
} // namespace

bool isGroupEnabled(EnableGroup group, juce::AudioProcessorValueTreeState& tree)
{
    namespace p = qm::param;
    auto on = [&tree](int row) { return plainValue(tree, row) > kSwitchOn; };
    auto whole = [&tree](int row) { return static_cast<int>(plainValue(tree, row)); };
    switch (group)
    {
        case EnableGroup::analogOscillator: return on(p::aoon);
        case EnableGroup::chorus: return on(p::chon);
        case EnableGroup::delay: return on(p::dlon);
        case EnableGroup::reverb: return on(p::rvon);
        case EnableGroup::arpeggiator: return on(p::arpon);
        case EnableGroup::unison: return whole(p::keymode) == static_cast<int>(qm::KeyMode::unison);
        case EnableGroup::subWaves:
            return whole(p::submode) != static_cast<int>(qm::SubMode::off)
                && whole(p::model) != static_cast<int>(qm::Model::v20);
        case EnableGroup::glide: return plainValue(tree, p::glide) > kGlideOn;
    }
    // Reached only for a value outside the listed enumerators, which is treated as enabled.
    return true;
}

} // namespace qm::ui
