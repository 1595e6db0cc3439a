/*
 * Shows the wave plot with captions and turns mouse actions into changes of the oscillator wave
 * parameter. refresh compares the set, the chosen and sub waves, and the live and hover positions
 * with their last values, and repaints only on a change. Clicks and drags share one change
 * gesture, begun on the first choice and closed on mouse up or destruction. The wheel moves the
 * wave one step per event.
 */
#include "ui/views/WaveView.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/controls/ParameterAccess.h"
#include "ui/look/Palette.h"
#include "ui/views/LiveDisplays.h"

namespace qm::ui {

namespace {

constexpr float kCorner = 5.0f;
constexpr int kSubOff = 0;

// Captions along the top edge.
constexpr float kCaptionFont = 11.0f;
constexpr int kCaptionY = 4;
constexpr int kCaptionHeight = 14;
constexpr int kOscCaptionX = 8;
constexpr int kOscCaptionWidth = 70;
constexpr int kSubCaptionX = 76;
constexpr int kSubCaptionWidth = 70;
constexpr int kLiveCaptionX = 146;
constexpr int kLiveCaptionWidth = 80;
constexpr int kHoverCaptionFromRight = 120;
constexpr int kHoverCaptionWidth = 112;

} // namespace

// Waves 60..63 are the fixed waves; any other wave gets an empty suffix.
juce::String fixedWaveSuffix(int wave)
{
    switch (wave)
    {
        case 60: return " TRI";
        case 61: return " PULSE";
        case 62: return " SQUARE";
        case 63: return " SAW";
        default: return {};
    }
}

WaveView::WaveView(QuenmoraProcessor& owner) : processor(&owner) {}

WaveView::~WaveView()
{
    // A view destroyed during a drag still ends the gesture it began, so the parameter is not left
    // mid-gesture.
    if (gestureOpen)
        if (auto* parameter = parameterOf(processor->parameters, qm::param::wavosc))
            parameter->endChangeGesture();
}

int WaveView::chosenWave() const
{
    // The parameter's plain value is cut to 0..63 before it is used as a wave index.
    return juce::jlimit(0, kLastWave, static_cast<int>(plainValue(processor->parameters, qm::param::wavosc)));
}

int WaveView::subWave() const
{
    auto& tree = processor->parameters;
    const int mode = static_cast<int>(plainValue(tree, qm::param::submode));
    // Sub mode 0 turns the sub oscillator off, which the plot and captions receive as -1.
    if (mode == kSubOff)
        return -1;
    return subWaveFor(chosenWave(), static_cast<int>(plainValue(tree, qm::param::wavsub)), mode);
}

bool WaveView::refresh()
{
    const auto set = processor->engine.getWaveSet();
    // The key includes the set's address, so loading another wavetable repaints even when every
    // index stays the same.
    if (!watch.update({ ChangeWatch::key(set.get()), chosenWave(), subWave(), livePos, hoverPos }))
        return false;
    repaint();
    return true;
}

void WaveView::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    drawViewFrame(g, bounds, kCorner, Palette::outline);
    const auto set = processor->engine.getWaveSet();
    if (set == nullptr)
        return;

    const int osc = chosenWave();
    const int sub = subWave();
    plot.draw(g, set, bounds, osc, sub, livePos, hoverPos);

    g.setFont(boldFont(kCaptionFont));
    const auto caption = [&](const juce::String& text, juce::Colour colour, int x, int width,
                             juce::Justification justification) {
        g.setColour(colour);
        g.drawText(text, x, kCaptionY, width, kCaptionHeight, justification, true);
    };
    caption("OSC " + juce::String(osc), Palette::accent, kOscCaptionX, kOscCaptionWidth,
            juce::Justification::centredLeft);
    if (sub >= 0)
        caption("SUB " + juce::String(sub), Palette::orange, kSubCaptionX, kSubCaptionWidth,
                juce::Justification::centredLeft);
    if (livePos >= 0)
        caption("LIVE " + juce::String(livePos), Palette::pink, kLiveCaptionX, kLiveCaptionWidth,
                juce::Justification::centredLeft);
    if (hoverPos >= 0)
        caption("WAVE " + juce::String(hoverPos) + fixedWaveSuffix(hoverPos), Palette::white,
                getWidth() - kHoverCaptionFromRight, kHoverCaptionWidth, juce::Justification::centredRight);
}

void WaveView::mouseMove(const juce::MouseEvent& e)
{
    // x is in local coordinates, matching the layout waveAtX assumes; the view repaints at once
    // rather than waiting for refresh.
    hoverPos = waveAtX(e.position.x, static_cast<float>(getWidth()));
    repaint();
}

void WaveView::mouseExit(const juce::MouseEvent&)
{
    hoverPos = -1;
    repaint();
}

void WaveView::chooseWaveAt(float x)
{
    auto* parameter = parameterOf(processor->parameters, qm::param::wavosc);
    if (parameter == nullptr)
        return;
    // Only the first call of a press begins a gesture; later drags reuse it until mouseUp closes
    // it.
    if (!gestureOpen)
    {
        parameter->beginChangeGesture();
        gestureOpen = true;
    }
    setPlainValue(*parameter, static_cast<float>(waveAtX(x, static_cast<float>(getWidth()))));
    repaint();
}

void WaveView::mouseDown(const juce::MouseEvent& e) { chooseWaveAt(e.position.x); }
void WaveView::mouseDrag(const juce::MouseEvent& e) { chooseWaveAt(e.position.x); }

void WaveView::mouseUp(const juce::MouseEvent&)
{
    if (!gestureOpen)
        return;
    if (auto* parameter = parameterOf(processor->parameters, qm::param::wavosc))
        parameter->endChangeGesture();
    gestureOpen = false;
}

void WaveView::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    auto* parameter = parameterOf(processor->parameters, qm::param::wavosc);
    if (parameter == nullptr || wheel.deltaY == 0.0f)
        return; // a purely sideways scroll is no step
    // Only the sign counts: any upward scroll moves one wave up, and the result is clamped to
    // 0..63.
    const float step = wheel.deltaY > 0.0f ? 1.0f : -1.0f;
    const float v =
        juce::jlimit(0.0f, static_cast<float>(kLastWave), plainValue(processor->parameters, qm::param::wavosc) + step);
    setPlainValueAsGesture(*parameter, v);
    repaint();
}

} // namespace qm::ui
