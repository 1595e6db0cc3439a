/*
 * Shows an on-screen pitch or modulation wheel and forwards its position to the processor. Mouse
 * down and drag map y to a 0..1 value. That value is stored, and then the matching MIDI value and
 * a pending flag are written to the processor's atomics, value before flag. Releasing the pitch
 * wheel writes the centre the same way. Painting shows a slot, a gradient wheel whose ridges roll
 * with the value, and an accent bar at the value's height.
 */
#include "ui/controls/Wheel.h"

#include "plugin/QuenmoraProcessor.h"
#include "ui/look/Geometry.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace qm::ui {

namespace {

constexpr float kTravelMargin = 7.0f; // mouse travel stops short of the ends
constexpr int kPitchMax = 16383;
constexpr int kModMax = 127;

const juce::Colour kSlot { 0xff040b1c };
const juce::Colour kWheelLeft { 0xff1b3f78 };
const juce::Colour kWheelRight { 0xff0a1a38 };
const juce::Colour kRidge { 0x30ffffff };
constexpr float kSlotCorner = 5.0f;
constexpr float kWheelInsetX = 4.0f;
constexpr float kWheelInsetY = 6.0f;
constexpr float kWheelCorner = 4.0f;
constexpr int kRidges = 12;
constexpr float kRidgeSpacing = 9.0f;
constexpr float kRidgeTravel = 40.0f; // how far the ridges roll over the full range
constexpr float kRidgeInset = 2.0f;
constexpr float kBarHeight = 6.0f;
constexpr float kBarCorner = 2.0f;

} // namespace

Wheel::Wheel(QuenmoraProcessor& owner, bool pitch)
    : value(pitch ? kPitchCentre : 0.0f)
    , processor(&owner)
    , isPitch(pitch)
{}

float Wheel::valueAt(float y, int height)
{
    // The margins let the wheel reach 0 or 1 before the mouse hits an edge: with height 100 the
    // travel is 86, and y 50 gives 1 - 43/86 = 0.5. The floor of 1 avoids dividing by zero.
    const float travel = std::max(static_cast<float>(height) - 2.0f * kTravelMargin, 1.0f);
    return juce::jlimit(0.0f, 1.0f, 1.0f - (y - kTravelMargin) / travel);
}

// 0.5 gives 8192, the centre value; 1 gives 16383, the 14-bit maximum.
int Wheel::pitchWheelValueFor(float v) { return juce::roundToInt(v * static_cast<float>(kPitchMax)); }
// The modulation wheel uses the 7-bit range 0..127.
int Wheel::modWheelValueFor(float v) { return juce::roundToInt(v * static_cast<float>(kModMax)); }

void Wheel::moveTo(float y)
{
    value = valueAt(y, getHeight());
    // Value first, then the flag: the audio thread reads the flag first.
    if (isPitch)
    {
        processor->pitchWheelValue.exchange(pitchWheelValueFor(value));
        processor->pitchWheelPending.exchange(true);
    }
    else
    {
        processor->modWheelValue.exchange(modWheelValueFor(value));
        processor->modWheelPending.exchange(true);
    }
    repaint();
}

void Wheel::mouseDown(const juce::MouseEvent& e) { moveTo(e.position.y); }
void Wheel::mouseDrag(const juce::MouseEvent& e) { moveTo(e.position.y); }

void Wheel::mouseUp(const juce::MouseEvent&)
{
    if (!isPitch)
        return; // the modulation wheel stays where it was left
    // Both the shown value and the processor return to centre, value written before flag as in
    // moveTo.
    value = kPitchCentre;
    processor->pitchWheelValue.exchange(kPitchCentreValue);
    processor->pitchWheelPending.exchange(true);
    repaint();
}

void Wheel::paint(juce::Graphics& g)
{
    const auto r = movedAndShrunk(getLocalBounds(), 1.0f, 2.0f);
    g.setColour(kSlot);
    g.fillRoundedRectangle(r, kSlotCorner);

    const juce::Rectangle<float> q(r.getX() + kWheelInsetX, r.getY() + kWheelInsetY,
                                   std::max(0.0f, r.getWidth() - 2.0f * kWheelInsetX),
                                   std::max(0.0f, r.getHeight() - 2.0f * kWheelInsetY));
    g.setGradientFill(juce::ColourGradient(kWheelLeft, q.getX(), q.getY(), kWheelRight, q.getRight(), q.getY(), false));
    g.fillRoundedRectangle(q, kWheelCorner);

    if (q.getHeight() > 0.0f)
    {
        g.setColour(kRidge);
        for (int i = 0; i < kRidges; ++i)
        {
            // Ridges sit kRidgeSpacing apart and shift by up to kRidgeTravel as the value falls,
            // wrapped by fmod to stay inside the wheel; the height check above keeps fmod from
            // dividing by zero.
            const float ridgeY = q.getY()
                + std::fmod((1.0f - value) * kRidgeTravel + kRidgeSpacing * static_cast<float>(i), q.getHeight());
            g.drawLine(q.getX() + kRidgeInset, ridgeY, q.getRight() - kRidgeInset, ridgeY);
        }
    }

    g.setColour(Palette::accent);
    // The bar's centre sits value times the wheel height above the bottom, so 0 puts it at the
    // bottom edge and 1 at the top.
    g.fillRoundedRectangle(q.getX(), q.getY() + q.getHeight() - q.getHeight() * value - kBarHeight / 2.0f, q.getWidth(),
                           kBarHeight, kBarCorner);

    g.setColour(Palette::outline);
    g.drawRoundedRectangle(r, kSlotCorner, 1.0f);
}

} // namespace qm::ui
