// Knob captions, typed entry, the Alt+click reset and the bipolar arc.
#include "UiTestSupport.h"

#include "ui/controls/EntrySlider.h"
#include "ui/controls/Knob.h"
#include "ui/controls/ValueText.h"
#include "ui/look/Palette.h"

namespace qm::test {

namespace {

namespace p = qm::param;
using qm::test::UiFixture;

// A named group for the knob tests; the processor, tree(), param(), set() and value() all come
// from UiFixture.
class Knob : public UiFixture
{};

// One row driven to a plain value, with the caption text the knob must show for it.
struct ValueTextCase
{
    int row;
    float value;
    const char* text;
};

// The cases cover each way a caption is built. Continuous rows take their decimals from the width
// of their range, so 1490 shows whole numbers and 63 shows one decimal. Bipolar rows round -0.2 to
// "0 %", never "-0 %". Integer and choice rows fall back to the parameter's own text, which is why
// model 1.0 reads "2.2".
TEST_F(Knob, ValueTextFollowsRangeAndUnit)
{
    const ValueTextCase cases[] = {
        { p::dltime, 375.4f, "375 ms" },    // range 1490: whole numbers
        { p::rvpre, 20.0f, "20 ms" },       // range 200
        { p::keyvca, -37.6f, "-38 %" },     // range 200, bipolar
        { p::keyvca, -0.2f, "0 %" },        // no "-0"
        { p::cutoff, 40.5f, "40.5" },       // range 63: one decimal, no unit
        { p::aopw, 50.0f, "50.0 %" },       // range 100
        { p::volume, -3.25f, "-3.3 dB" },   // range 58
        { p::tune, 440.0f, "440.0 Hz" },    // range 99
        { p::aofine, -12.34f, "-12.3 ct" }, // range 100
        { p::arprate, 16.0f, "16.0" },      // range 31
        { p::transp, 3.0f, "3" },           // integer: the parameter's own text
        { p::model, 1.0f, "2.2" },          // choice
        { p::submode, 3.0f, "Env 3" },
    };
    // Each value goes in through set(), as a gesture. The failure message carries the parameter
    // id, so a broken case names its row.
    for (const auto& c : cases)
    {
        set(c.row, c.value);
        EXPECT_EQ(qm::ui::knobValueText(c.row, param(c.row)), juce::String(c.text)) << qm::paramDefs[c.row].id;
    }
}

// decimalsForRange works from the span max - min. Here 1500 - 10 = 1490 gives 0, a span of exactly
// 150 still gives 1, 63 gives 1 and 20 gives 2. continuousValueText over a span of 10 therefore
// prints 1.234 as "1.23", and with an empty unit it adds no trailing space.
TEST_F(Knob, DecimalsByRange)
{
    EXPECT_EQ(qm::ui::decimalsForRange(10.0f, 1500.0f), 0);
    EXPECT_EQ(qm::ui::decimalsForRange(0.0f, 150.0f), 1); // exactly 150 is not wide
    EXPECT_EQ(qm::ui::decimalsForRange(0.0f, 63.0f), 1);
    EXPECT_EQ(qm::ui::decimalsForRange(0.0f, 20.0f), 2);
    EXPECT_EQ(qm::ui::continuousValueText(1.234f, 0.0f, 10.0f, ""), "1.23");
}

// The caption swaps to the value for as long as the slider is pressed, and back to the label on
// release. "375 ms" is dltime's value when the test starts, since nothing here sets it.
TEST_F(Knob, CaptionShowsLabelUntilDragged)
{
    qm::ui::Knob knob(tree(), p::dltime, "TIME", false);
    knob.setSize(56, 53);
    EXPECT_EQ(knob.captionText(), "TIME");

    auto& slider = knob.getSlider();
    slider.mouseDown(qm::test::mouseAt(slider, 20.0f, 20.0f, qm::test::pressed()));
    EXPECT_TRUE(knob.showsValue());
    EXPECT_EQ(knob.captionText(), "375 ms");
    slider.mouseUp(qm::test::mouseAt(slider, 20.0f, 20.0f));
    EXPECT_EQ(knob.captionText(), "TIME");
}

// Hover alone shows the value. The exit event at x 60 lies outside the 44-wide knob, and it brings
// the label back.
TEST_F(Knob, CaptionShowsTheValueWhileHovered)
{
    qm::ui::Knob knob(tree(), p::tune, "TUNE", true);
    knob.setSize(44, 39);
    set(p::tune, 440.0f);
    auto& slider = knob.getSlider();
    // The slider's own enter and exit, as the offscreen pictures send them too.
    slider.mouseEnter(qm::test::mouseAt(slider, 20.0f, 14.0f));
    EXPECT_EQ(knob.captionText(), "440.0 Hz");
    slider.mouseExit(qm::test::mouseAt(slider, 60.0f, 14.0f));
    EXPECT_EQ(knob.captionText(), "TUNE");
}

// Text typed into the entry box for one row, with the plain value it must leave behind.
struct TypedCase
{
    int row;
    const char* text;
    float expected;
};

// Out-of-range text is clamped to the row's limits: cutoff 500 becomes 63 and -5 becomes 0, volume
// -100 becomes -40, and dltime 1e9 becomes 1500. Padding spaces are trimmed. Unreadable or empty
// text leaves tune at 400.
TEST_F(Knob, TypedEntryIsReadAndClamped)
{
    const TypedCase cases[] = {
        { p::cutoff, "500", 63.0f },    { p::cutoff, "-5", 0.0f },     { p::cutoff, " 12.5 ", 12.5f },
        { p::tune, "abc", 400.0f },     { p::tune, "", 400.0f },       { p::volume, "-100", -40.0f },
        { p::keyvca, "-50.5", -50.5f }, { p::dltime, "1e9", 1500.0f },
    };
    // A new knob and a new counter for each case, so that gesture counts never carry over between
    // rows.
    for (const auto& c : cases)
    {
        qm::ui::Knob knob(tree(), c.row, "K", false);
        // Each typed entry must arrive as one balanced gesture, with no value change outside it.
        qm::test::GestureCounter gestures(param(c.row));
        knob.applyTypedValue(c.text);
        EXPECT_NEAR(value(c.row), c.expected, 0.01f) << qm::paramDefs[c.row].id << " '" << c.text << "'";
        EXPECT_EQ(gestures.changesOutsideGestures, 0);
        EXPECT_TRUE(gestures.balanced());
    }
}

// isDefaultClick only accepts Alt on its own, with one click and the third argument true. Adding
// Ctrl, a second click, a false flag or no Alt all refuse it.
TEST_F(Knob, AltClickResetsButCtrlAltClickDoesNot)
{
    using M = juce::ModifierKeys;
    EXPECT_TRUE(qm::ui::EntrySlider::isDefaultClick(M(M::altModifier), 1, true));
    EXPECT_FALSE(qm::ui::EntrySlider::isDefaultClick(M(M::altModifier | M::ctrlModifier), 1, true));
    EXPECT_FALSE(qm::ui::EntrySlider::isDefaultClick(M(M::altModifier), 2, true));
    EXPECT_FALSE(qm::ui::EntrySlider::isDefaultClick(M(M::altModifier), 1, false));
    EXPECT_FALSE(qm::ui::EntrySlider::isDefaultClick(M(), 1, true));

    qm::ui::Knob knob(tree(), p::cutoff, "CUTOFF", false);
    knob.setSize(66, 63);
    auto& slider = knob.getSlider();
    set(p::cutoff, 10.0f);

    {
        // Each block gets its own counter, so the Ctrl+Alt press cannot add to the counts of the
        // Alt press that follows.
        qm::test::GestureCounter gestures(param(p::cutoff));
        slider.mouseDown(qm::test::mouseAt(slider, 25.0f, 25.0f, qm::test::pressed(M::altModifier | M::ctrlModifier)));
        slider.mouseUp(qm::test::mouseAt(slider, 25.0f, 25.0f, M(M::altModifier | M::ctrlModifier)));
        EXPECT_FLOAT_EQ(value(p::cutoff), 10.0f);
    }
    {
        qm::test::GestureCounter gestures(param(p::cutoff));
        // Alt alone takes cutoff from 10 back to its default of 40, inside exactly one begin/end
        // pair.
        slider.mouseDown(qm::test::mouseAt(slider, 25.0f, 25.0f, qm::test::pressed(M::altModifier)));
        slider.mouseUp(qm::test::mouseAt(slider, 25.0f, 25.0f, M(M::altModifier)));
        EXPECT_FLOAT_EQ(value(p::cutoff), 40.0f); // the row's default
        EXPECT_EQ(gestures.begins, 1);
        EXPECT_TRUE(gestures.balanced());
        EXPECT_EQ(gestures.changesOutsideGestures, 0);
    }
}

// A double-click only calls onDoubleClick, once, and leaves the value where it was.
TEST_F(Knob, DoubleClickAsksForAValueInsteadOfResetting)
{
    qm::ui::Knob knob(tree(), p::cutoff, "CUTOFF", false);
    auto& slider = knob.getSlider();
    set(p::cutoff, 10.0f);
    int asked = 0;
    slider.onDoubleClick = [&] { ++asked; };
    slider.mouseDoubleClick(qm::test::mouseAt(slider, 10.0f, 10.0f, {}, 2));
    EXPECT_EQ(asked, 1);
    EXPECT_FLOAT_EQ(value(p::cutoff), 10.0f);
}

// The bipolar flag is stored in the slider's properties for the look to read. keyvcf and cutoff do
// not have it. keyvca and aofine do. volume does not, although its range, with a low end of -40,
// crosses zero.
TEST_F(Knob, BipolarOnlyForRangesAcrossZeroExceptVolume)
{
    const std::pair<int, bool> cases[] = {
        { p::keyvcf, false }, { p::keyvca, true }, { p::volume, false }, { p::aofine, true }, { p::cutoff, false }
    };
    for (const auto& [row, bipolar] : cases)
    {
        qm::ui::Knob knob(tree(), row, "K", false);
        EXPECT_EQ(static_cast<bool>(knob.getSlider().getProperties()[qm::ui::Look::kBipolarProperty]), bipolar)
            << qm::paramDefs[row].id;
    }
}

// Colour of the knob track ring at an angle (radians clockwise from the top).
juce::Colour ringPixel(const juce::Image& image, float cx, float cy, float radius, float angle)
{
    // Angle 0 points straight up, and positive angles turn clockwise because y grows downwards.
    // For example, angle pi/2 lands on (cx + radius, cy).
    return image.getPixelAt(juce::roundToInt(cx + radius * std::sin(angle)),
                            juce::roundToInt(cy - radius * std::cos(angle)));
}

// At zoom 2 the 66 x 50 slider centres on (66, 50). The knob face is 46 across, so the ring is
// sampled at radius 2 * (23 - 1.5) = 43 pixels.
TEST_F(Knob, BipolarArcStartsAtTopCentre)
{
    constexpr float zoom = 2.0f;
    qm::ui::Knob knob(tree(), p::keyvca, "KEY", false);
    knob.setSize(66, 63); // a 50-unit knob: slider 66 x 50
    const float d = 50.0f - 4.0f;
    const float cx = zoom * 33.0f;
    const float cy = zoom * 25.0f;
    const float ring = zoom * (d / 2.0f - 1.5f);

    set(p::keyvca, 0.0f);
    auto image = qm::test::render(knob, zoom);
    // At 0 the arc has no length, so no accent shows on either side of the top.
    for (float a : { -0.6f, -0.2f, 0.2f, 0.6f })
        EXPECT_FALSE(qm::test::closeTo(ringPixel(image, cx, cy, ring, a), qm::ui::Palette::accent)) << a;

    set(p::keyvca, 50.0f); // a quarter of the travel right of the top
    image = qm::test::render(knob, zoom);
    EXPECT_FALSE(qm::test::closeTo(ringPixel(image, cx, cy, ring, -0.3f), qm::ui::Palette::accent));
    for (float a : { 0.15f, 0.5f, 1.0f })
        EXPECT_TRUE(qm::test::closeTo(ringPixel(image, cx, cy, ring, a), qm::ui::Palette::accent)) << a;
    EXPECT_FALSE(qm::test::closeTo(ringPixel(image, cx, cy, ring, 1.5f), qm::ui::Palette::accent));

    // The centre of the travel gives a bipolar arc of zero length.
    const auto arc =
        qm::ui::valueArcFor(0.5f, 1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    EXPECT_FLOAT_EQ(arc.to - arc.from, 0.0f);
}

// Enabled, the knob shows more than 20 accent pixels. Disabled, it shows none within a tolerance
// of 20, and its dim text colour appears instead.
TEST_F(Knob, DisabledKnobIsDrawnDim)
{
    qm::ui::Knob knob(tree(), p::chrate, "RATE", false);
    knob.setSize(56, 53);
    const auto enabled = qm::test::render(knob, 2.0f);
    EXPECT_GT(qm::test::countPixels(enabled, enabled.getBounds(), qm::ui::Palette::accent, 20), 20);

    knob.setEnabled(false);
    const auto disabled = qm::test::render(knob, 2.0f);
    EXPECT_EQ(qm::test::countPixels(disabled, disabled.getBounds(), qm::ui::Palette::accent, 20), 0);
    EXPECT_GT(qm::test::countPixels(disabled, disabled.getBounds(), qm::ui::Palette::textDim, 12), 20);
}

} // namespace

} // namespace qm::test
