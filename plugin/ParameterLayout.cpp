#include "plugin/ParameterLayout.h"

#include "params/ParamDefs.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// Whole-number rows are stepped for hosts too: a VST3 host otherwise shows
// them as continuous knobs and automation lanes.
class SteppedIntParameter final : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;
    bool isDiscrete() const override { return true; }
};

// Continuous rows move in steps of the smallest change the sound text keeps
// (three decimals). A value set through the host's 0..1 scale comes back
// exactly, so a loaded sound equals its text and defaults stay defaults.
constexpr float kStepsPerUnit = 1000.0f;

juce::NormalisableRange<float> continuousRange(int row)
{
    const ParamDef& d = paramDefs[row];
    juce::NormalisableRange<float> range(d.min, d.max, nullptr, nullptr, [](float start, float end, float v) {
        return std::clamp(std::round(v * kStepsPerUnit) / kStepsPerUnit, start, end);
    });
    range.skew = parameterSkew(row);
    return range;
}

struct CentredRow
{
    int row;
    float centre;
};
// Delay time centres on 300 ms, reverb pre-delay on 40 ms.
constexpr CentredRow kCentredRows[] = { { param::dltime, 300.0f }, { param::rvpre, 40.0f } };

} // namespace

std::unique_ptr<juce::RangedAudioParameter> createParameter(int row)
{
    const ParamDef& d = paramDefs[row];
    const juce::ParameterID id { d.id, kParameterVersionHint };
    switch (d.kind)
    {
        case ParamKind::integer:
            return std::make_unique<SteppedIntParameter>(id, d.name, static_cast<int>(d.min), static_cast<int>(d.max),
                                                         static_cast<int>(d.def));
        case ParamKind::toggle: return std::make_unique<juce::AudioParameterBool>(id, d.name, d.def >= 0.5f);
        case ParamKind::choice:
            return std::make_unique<juce::AudioParameterChoice>(
                id, d.name, juce::StringArray::fromTokens(d.choices, "|", ""), static_cast<int>(d.def));
        case ParamKind::continuous:
        default:
            return std::make_unique<juce::AudioParameterFloat>(
                id, d.name, continuousRange(row), d.def,
                juce::AudioParameterFloatAttributes().withLabel(d.label).withStringFromValueFunction(
                    [](float v, int) { return juce::String(v, 2); }));
    }
}

float valueAsHeld(const juce::RangedAudioParameter& parameter, float value)
{
    return parameter.convertFrom0to1(parameter.convertTo0to1(value));
}

float parameterSkew(int row)
{
    for (const auto& c : kCentredRows)
        if (c.row == row)
        {
            const ParamDef& d = paramDefs[row];
            return static_cast<float>(
                std::log(0.5) / std::log(static_cast<double>(c.centre - d.min) / static_cast<double>(d.max - d.min)));
        }
    return 1.0f;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int row = 0; row < kNumParams; ++row)
        layout.add(createParameter(row));
    return layout;
}

} // namespace qm
