/*
 * Formats parameter values for display and reads typed ones. Continuous values get a decimal count
 * chosen from the width of their range, keys become note names, and typed text is read as a number
 * clamped to a range.
 */
#include "ui/controls/ValueText.h"

#include "ui/controls/ParameterAccess.h"

#include <cmath>

namespace qm::ui {

namespace {
constexpr float kWholeNumbersAbove = 150.0f; // range width beyond which decimals are noise
constexpr float kOneDecimalAbove = 20.0f;
constexpr int kMiddleCOctave = 4; // key 60 is "C4"
} // namespace

int decimalsForRange(float min, float max)
{
    const float span = max - min;
    if (span > kWholeNumbersAbove)
        return 0;
    // A span of 150 shows one decimal and a span of exactly 20 still shows two.
    return span > kOneDecimalAbove ? 1 : 2;
}

juce::String continuousValueText(float plain, float min, float max, const juce::String& unit)
{
    const int decimals = decimalsForRange(min, max);
    const double scale = std::pow(10.0, decimals);
    double shown = std::round(static_cast<double>(plain) * scale) / scale;
    if (shown == 0.0)
        shown = 0.0; // no "-0.0" for values just below zero
    juce::String text = decimals == 0 ? juce::String(juce::roundToInt(shown)) : juce::String(shown, decimals);
    if (unit.isNotEmpty())
        text << " " << unit;
    return text;
}

juce::String knobValueText(int row, const juce::RangedAudioParameter& parameter)
{
    const qm::ParamDef& def = rowDef(row);
    if (def.kind != qm::ParamKind::continuous)
        return parameter.getCurrentValueAsText();
    const float plain = parameter.convertFrom0to1(parameter.getValue());
    return continuousValueText(plain, def.min, def.max, juce::String(def.label));
}

juce::String keyNameText(int key)
{
    // Keys outside MIDI's 0..127 are clamped before naming.
    return juce::MidiMessage::getMidiNoteName(juce::jlimit(0, 127, key), true, true, kMiddleCOctave);
}

juce::String sampleRateText(int hz) { return juce::String(hz) + " Hz"; }

float typedValue(const juce::String& text, float min, float max)
{
    float v = text.trim().getFloatValue();
    // A NaN would pass through jlimit unchanged, so it becomes 0 first.
    if (std::isnan(v))
        v = 0.0f;
    return juce::jlimit(min, max, v);
}

} // namespace qm::ui
