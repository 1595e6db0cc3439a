// Shared pieces of the editor tests: a prepared processor with the editor's
// look installed, gesture counting, synthetic mouse events and pixel checks.
#pragma once

#include "plugin/QuenmoraProcessor.h"
#include "tests/support/InitialSoundProcessor.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/look/Look.h"
#include "ui/snapshot/ComponentSnapshot.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

// JUCE itself is set up once for the whole program (JuceTestEnvironment).
class UiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        processor = std::make_unique<qm::test::InitialSoundProcessor>();
        processor->setPlayConfigDetails(0, 2, 44100.0, 512);
        processor->prepareToPlay(44100.0, 512);
    }

    void TearDown() override
    {
        processor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->parameters; }
    juce::RangedAudioParameter& param(int row) { return *qm::ui::parameterOf(tree(), row); }
    float value(int row) { return qm::ui::plainValue(tree(), row); }
    void set(int row, float plain)
    {
        qm::ui::setPlainValueAsGesture(param(row), plain);
        if (row == qm::param::model || row == qm::param::wt || row == qm::param::bits)
            processor->engine.rebuildWaveSets();
    }

    qm::ui::Look look;
    std::unique_ptr<QuenmoraProcessor> processor;
};

// Counts the change gestures of one parameter and the value changes inside
// and outside of them.
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~GestureCounter() override { parameter.removeListener(this); }

    int begins = 0;
    int ends = 0;
    int changesOutsideGestures = 0;
    int changes = 0;
    bool balanced() const { return begins == ends; }

private:
    void parameterValueChanged(int, float) override
    {
        ++changes;
        if (begins == ends)
            ++changesOutsideGestures;
    }
    void parameterGestureChanged(int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
};

// A mouse event on a component at a local position.
inline juce::MouseEvent mouseAt(juce::Component& c, float x, float y, juce::ModifierKeys mods = {}, int clicks = 1,
                                juce::Point<float> downAt = { -1.0f, -1.0f })
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> where(x, y);
    const juce::Point<float> down = downAt.x < 0.0f ? where : downAt;
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), where, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, down, now,
                            clicks, false);
}

inline juce::ModifierKeys pressed(int flags = 0)
{
    return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | flags);
}

inline bool closeTo(juce::Colour a, juce::Colour b, int tolerance = 40)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance
        && std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

// Pixels in a rectangle of the image whose colour is near a colour.
inline int countPixels(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
{
    int n = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (closeTo(image.getPixelAt(x, y), colour, tolerance))
                ++n;
    return n;
}

inline juce::Image render(juce::Component& c, float zoom = 1.0f)
{
    return qm::ui::renderComponent(c, zoom, juce::Colours::black);
}

} // namespace qm::test
