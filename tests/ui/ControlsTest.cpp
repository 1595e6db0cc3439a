// Segmented selector, wheels, choice and toggle bindings, and the look's
// size rules for toggles and buttons.
#include "UiTestSupport.h"

#include "ui/controls/Choice.h"
#include "ui/controls/Segmented.h"
#include "ui/controls/Toggle.h"
#include "ui/controls/Wheel.h"
#include "ui/look/Palette.h"

namespace qm::test {

namespace {

namespace p = qm::param;
using qm::test::UiFixture;

// Adds nothing to UiFixture; the tests reach the parameter tree, the processor and the look
// through the fixture's tree(), param(), value(), set(), processor and look.
class Controls : public UiFixture
{};

// Each segment is width / n pixels wide. With 150 and 3, x=49 is still segment 0 and x=50 starts
// segment 1. Positions below 0 clamp to the first segment, and positions at or past the width
// clamp to the last. A zero width yields the last segment, as the case of 5 of 0 with 4 segments
// gives 3.
TEST_F(Controls, SegmentHitTesting)
{
    struct Case
    {
        // Click position, control width in pixels, number of segments, and the segment index
        // segmentAt must return.
        int x, width, n, expected;
    };
    const Case cases[] = {
        { 100, 150, 3, 2 }, { 0, 150, 3, 0 },   { 49, 150, 3, 0 },  { 50, 150, 3, 1 }, { 149, 150, 3, 2 },
        { 150, 150, 3, 2 }, { -20, 150, 3, 0 }, { 500, 150, 3, 2 }, { 5, 0, 4, 3 },    { 327, 328, 5, 4 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::ui::Segmented::segmentAt(c.x, c.width, c.n), c.expected) << c.x << " of " << c.width;
}

TEST_F(Controls, SegmentClickSetsTheChoiceInOneGesture)
{
    // Three texts for the bits choice, so a 150-pixel selector has 50-pixel segments.
    qm::ui::Segmented selector(tree(), p::bits, { "8-BIT", "12-BIT", "CLEAN" });
    selector.setSize(150, 22);
    // Counts the gesture begins and ends on the bits parameter, and any value change made outside
    // an open gesture.
    qm::test::GestureCounter gestures(param(p::bits));
    // x=100 falls in the third segment (100..149), so the parameter becomes 2 in the same call.
    selector.mouseDown(qm::test::mouseAt(selector, 100.0f, 10.0f, qm::test::pressed()));
    EXPECT_FLOAT_EQ(value(p::bits), 2.0f);
    EXPECT_EQ(selector.selectedSegment(), 2);
    selector.mouseDown(qm::test::mouseAt(selector, 3.0f, 10.0f, qm::test::pressed()));
    EXPECT_FLOAT_EQ(value(p::bits), 0.0f);
    // Each click opens and closes its own gesture. Two clicks give two begins, and no value change
    // lands between gestures.
    EXPECT_EQ(gestures.begins, 2);
    EXPECT_TRUE(gestures.balanced());
    EXPECT_EQ(gestures.changesOutsideGestures, 0);
}

TEST_F(Controls, SegmentedWithoutTextsShowsTheChoices)
{
    // With an empty text list the selector takes its labels from the parameter's own choice names.
    qm::ui::Segmented selector(tree(), p::lfoshp, {});
    EXPECT_EQ(selector.getTexts(), juce::StringArray({ "Triangle", "Saw Down", "Saw Up", "Square" }));
    set(p::lfoshp, 3.0f);
    // The selection follows a value set on the parameter, not only clicks on the control.
    EXPECT_EQ(selector.selectedSegment(), 3);
}

TEST_F(Controls, SegmentedOnANonZeroRangeCountsFromItsMinimum)
{
    // aooct runs -2..2: the segment index is the value less the minimum.
    qm::ui::Segmented selector(tree(), p::aooct, { "-2", "-1", "0", "+1", "+2" });
    // Five segments over 100 pixels are 20 wide, so x=90 lands in segment 4, and 4 plus the
    // minimum of -2 stores 2.
    selector.setSize(100, 20);
    selector.mouseDown(qm::test::mouseAt(selector, 90.0f, 10.0f, qm::test::pressed()));
    EXPECT_FLOAT_EQ(value(p::aooct), 2.0f);
    EXPECT_EQ(selector.selectedSegment(), 4);
}

TEST_F(Controls, WheelMapping)
{
    // With a height of 104, y=7 gives 1, y=97 gives 0, and y=52, halfway between them, gives 0.5.
    // Values above or below that range clamp to 1 or 0.
    EXPECT_FLOAT_EQ(qm::ui::Wheel::valueAt(7.0f, 104), 1.0f);
    EXPECT_FLOAT_EQ(qm::ui::Wheel::valueAt(97.0f, 104), 0.0f);
    EXPECT_FLOAT_EQ(qm::ui::Wheel::valueAt(52.0f, 104), 0.5f);
    EXPECT_FLOAT_EQ(qm::ui::Wheel::valueAt(-30.0f, 104), 1.0f);
    EXPECT_FLOAT_EQ(qm::ui::Wheel::valueAt(200.0f, 104), 0.0f);
    // A 10-pixel wheel leaves no real travel. Its travel is held at one pixel, so y=8 already
    // clamps to the bottom value 0.
    EXPECT_FLOAT_EQ(qm::ui::Wheel::valueAt(8.0f, 10), 0.0f); // travel never below 1
    // The 14-bit pitch range is 0..16383. Half travel is 8191.5, which becomes 8192, while the
    // 7-bit mod range rounds 63.5 up to 64.
    EXPECT_EQ(qm::ui::Wheel::pitchWheelValueFor(1.0f), 16383);
    EXPECT_EQ(qm::ui::Wheel::pitchWheelValueFor(0.0f), 0);
    EXPECT_EQ(qm::ui::Wheel::pitchWheelValueFor(0.5f), 8192);
    EXPECT_EQ(qm::ui::Wheel::modWheelValueFor(1.0f), 127);
    EXPECT_EQ(qm::ui::Wheel::modWheelValueFor(0.5f), 64);
}

TEST_F(Controls, PitchWheelSpringsBackModWheelStays)
{
    // The flag picks the wheel's kind: true makes the pitch wheel and false the mod wheel.
    qm::ui::Wheel pitch(*processor, true);
    qm::ui::Wheel mod(*processor, false);
    for (auto* w : { &pitch, &mod })
        w->setSize(30, 104);
    // The pitch wheel rests at its centre and the mod wheel at its bottom.
    EXPECT_FLOAT_EQ(pitch.getValue(), 0.5f);
    EXPECT_FLOAT_EQ(mod.getValue(), 0.0f);

    // Pressing at the top sends the maximum at once and marks a pitch-wheel message as pending.
    pitch.mouseDown(qm::test::mouseAt(pitch, 15.0f, 7.0f, qm::test::pressed()));
    EXPECT_EQ(processor->pitchWheelValue.load(), 16383);
    // exchange both checks and clears the pending flag, so the later check sees only what the
    // release sends.
    EXPECT_TRUE(processor->pitchWheelPending.exchange(false));
    pitch.mouseDrag(qm::test::mouseAt(pitch, 15.0f, 97.0f, qm::test::pressed()));
    EXPECT_EQ(processor->pitchWheelValue.load(), 0);
    processor->pitchWheelPending = false;
    // On release the pitch wheel springs back and sends the centre value 8192.
    pitch.mouseUp(qm::test::mouseAt(pitch, 15.0f, 97.0f));
    EXPECT_EQ(processor->pitchWheelValue.load(), 8192);
    EXPECT_TRUE(processor->pitchWheelPending.load());
    EXPECT_FLOAT_EQ(pitch.getValue(), 0.5f);

    // A press at mid height sends 64 on the mod wheel.
    mod.mouseDown(qm::test::mouseAt(mod, 15.0f, 52.0f, qm::test::pressed()));
    EXPECT_EQ(processor->modWheelValue.load(), 64);
    EXPECT_TRUE(processor->modWheelPending.exchange(false));
    mod.mouseUp(qm::test::mouseAt(mod, 15.0f, 52.0f));
    // Unlike the pitch wheel, the mod wheel's release neither moves it nor queues a message.
    EXPECT_FALSE(processor->modWheelPending.load()); // nothing further is sent
    EXPECT_EQ(processor->modWheelValue.load(), 64);
    EXPECT_FLOAT_EQ(mod.getValue(), 0.5f);
}

TEST_F(Controls, ChoiceAndToggleFollowTheirParameters)
{
    // The item count, the item labels and the tooltip all come from the submode parameter.
    qm::ui::Choice choice(tree(), p::submode);
    EXPECT_EQ(choice.getNumItems(), 4);
    EXPECT_EQ(choice.getItemText(3), "Env 3");
    EXPECT_EQ(choice.getTooltip(), "Sub Waves");
    set(p::submode, 2.0f);
    // Setting the parameter moves the combo box's selection to match.
    EXPECT_EQ(choice.getSelectedItemIndex(), 2);
    {
        // Scoped to the choice change, so the toggle below gets a counter of its own.
        qm::test::GestureCounter gestures(param(p::submode));
        // A synchronous notification makes the parameter change before the checks that follow.
        choice.setSelectedItemIndex(0, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ(value(p::submode), 0.0f);
        EXPECT_EQ(gestures.begins, 1);
        EXPECT_EQ(gestures.changesOutsideGestures, 0);
    }

    // The button text is given here, while the tooltip comes from the parameter's name.
    qm::ui::Toggle toggle(tree(), p::chon, "CHORUS");
    EXPECT_EQ(toggle.getButtonText(), "CHORUS");
    EXPECT_EQ(toggle.getTooltip(), "Chorus");
    EXPECT_FALSE(toggle.getToggleState());
    qm::test::GestureCounter gestures(param(p::chon));
    // Turning the toggle on writes 1 to the parameter, inside a gesture.
    toggle.setToggleState(true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(value(p::chon), 1.0f);
    EXPECT_EQ(gestures.changesOutsideGestures, 0);
}

TEST_F(Controls, ToggleLampAndFontSizes)
{
    // A 116 by 22 toggle gets an 8-pixel square lamp at x=7.
    const auto lamp = qm::ui::Look::toggleLampBounds({ 0, 0, 116, 22 });
    EXPECT_FLOAT_EQ(lamp.getWidth(), 8.0f);
    EXPECT_FLOAT_EQ(lamp.getHeight(), 8.0f);
    EXPECT_FLOAT_EQ(lamp.getX(), 7.0f);
    // The font is 12 high for a 22-pixel toggle, and 0.62 times 10 for a 12-pixel one.
    EXPECT_FLOAT_EQ(qm::ui::Look::toggleFontHeight({ 0, 0, 116, 22 }), 12.0f);
    EXPECT_FLOAT_EQ(qm::ui::Look::toggleFontHeight({ 0, 0, 50, 12 }), 0.62f * 10.0f);
    // A 2 by 2 toggle leaves no room for a lamp, so its bounds come back empty.
    EXPECT_TRUE(qm::ui::Look::toggleLampBounds({ 0, 0, 2, 2 }).isEmpty());

    juce::TextButton button("B");
    // The text button font is 13 high for a 32-pixel button and 11 for a 20-pixel one, and it is
    // bold.
    EXPECT_FLOAT_EQ(look.getTextButtonFont(button, 32).getHeight(), 13.0f);
    EXPECT_FLOAT_EQ(look.getTextButtonFont(button, 20).getHeight(), 11.0f);
    EXPECT_TRUE(look.getTextButtonFont(button, 20).isBold());
}

// The judgement uses the text's size after the context's transform. The same 10.5-point text is
// lifted under a 0.5 scale, while 16 points under that scale keeps the dim colour.
TEST(SmallText, DimTextIsLiftedOnlyWhenItEndsUpTiny)
{
    // The image only provides Graphics contexts; nothing is drawn into it.
    juce::Image image(juce::Image::ARGB, 10, 10, true, juce::SoftwareImageType());
    juce::Graphics normal(image);
    EXPECT_EQ(qm::ui::Look::legibleTextColour(normal, 10.5f, qm::ui::Palette::textDim), qm::ui::Palette::textDim);
    juce::Graphics half(image);
    half.addTransform(juce::AffineTransform::scale(0.5f));
    const juce::Colour lifted = qm::ui::Look::legibleTextColour(half, 10.5f, qm::ui::Palette::textDim);
    EXPECT_GT(lifted.getBrightness(), qm::ui::Palette::textDim.getBrightness());
    EXPECT_EQ(lifted.getAlpha(), 255);
    EXPECT_EQ(qm::ui::Look::legibleTextColour(half, 16.0f, qm::ui::Palette::textDim), qm::ui::Palette::textDim);
}

} // namespace

} // namespace qm::test
