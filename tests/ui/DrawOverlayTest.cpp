// The wave drawing page: where the mouse writes, straight strokes, the wave
// operations and when the drawing reaches the processor.
#include "EditorTestSupport.h"
#include "UiTestSupport.h"

#include "ui/draw/DrawOverlay.h"
#include "ui/draw/KeyWaveEditing.h"
#include "wavetables/WaveInterpolation.h"

#include <array>
#include <cmath>

namespace qm::test {

namespace {

namespace p = qm::param;
using qm::test::EditorFixture;
using qm::test::mouseAt;
using qm::ui::WaveOperation;

using Key = std::array<int8_t, qm::ui::kKeySamples>;

// Fixture that builds a DrawOverlay over the fixture's processor and sizes it to the full 1280 x
// 840 canvas. Coordinates in these tests are therefore canvas units, the same units getPanel and
// getArea report.
class DrawPage : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The overlay is built from *processor, so it must come after the base SetUp.
        page = std::make_unique<qm::ui::DrawOverlay>(*processor);
        page->setBounds(0, 0, 1280, 840);
        page->setVisible(true);
    }
    void TearDown() override
    {
        // Released before the base teardown, reversing the order of SetUp, so the overlay never
        // outlives the processor it was built from.
        page.reset();
        EditorFixture::TearDown();
    }

    // Canvas point of a sample index and value in the drawing area.
    float xOf(int index) const
    {
        // The x coordinate is the centre of a sample's column, with 128 columns across the area.
        // With the area at x 190 and width 900, index 10 gives 190 + 10.5 * 900 / 128, about
        // 263.8.
        const auto a = page->getArea();
        return static_cast<float>(a.getX())
            + (static_cast<float>(index) + 0.5f) * static_cast<float>(a.getWidth()) / 128.0f;
    }
    float yOf(int v) const
    {
        // The y coordinate is the area's vertical centre minus v * 0.46 * height / 127. With the
        // area at y 267 and height 300, v = 0 gives 417 and v = 127 gives 417 - 138 = 279, the
        // same point MouseToSample reads back as 127.
        const auto a = page->getArea();
        return static_cast<float>(a.getY()) + static_cast<float>(a.getHeight()) / 2.0f
            - static_cast<float>(v) * 0.46f * static_cast<float>(a.getHeight()) / 127.0f;
    }

    std::unique_ptr<qm::ui::DrawOverlay> page;
};

TEST_F(DrawPage, LaysOutThePanelAsDesigned)
{
    // The drawing area sits 20 units inside the panel on the left and right (170 + 20 = 190, and
    // 190 + 900 = 1090 = 1110 - 20).
    EXPECT_EQ(page->getPanel(), juce::Rectangle<int>(170, 185, 940, 470));
    EXPECT_EQ(page->getArea(), juce::Rectangle<int>(190, 267, 900, 300));
    EXPECT_EQ(page->getCloseButton().getBounds(), juce::Rectangle<int>(1076, 193, 26, 22));
    // Key buttons are 150 wide on a 158 stride, which leaves an 8 unit gap; the next line checks
    // that stride for key 3.
    EXPECT_EQ(page->getKeyButton(0).getBounds(), juce::Rectangle<int>(190, 229, 150, 28));
    EXPECT_EQ(page->getKeyButton(3).getBounds().getX(), 190 + 3 * 158);
    // Button labels are one-based: index 2 reads "KEY 3".
    EXPECT_EQ(page->getKeyButton(2).getButtonText(), "KEY 3  (POS 42)");
    auto* use = page->findButton("USE USER TABLE");
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getBounds().getRight(), 1090);
    EXPECT_EQ(page->findButton("COPY CURRENT WAVE")->getBounds().getX(), 190);
}

TEST_F(DrawPage, EveryButtonTextFitsOnOneLine)
{
    // At the button's font, beside the framework's indent of 8 units a side,
    // without squeezing; and the row's buttons neither overlap nor leave the panel.
    juce::Rectangle<int> previous;
    for (const char* text : { "COPY CURRENT WAVE", "SINE", "SAW", "SQUARE", "INVERT", "SMOOTH", "NORMALIZE",
                              "MIRROR HALF", "USE USER TABLE" })
    {
        auto* button = page->findButton(text);
        ASSERT_NE(button, nullptr) << text;
        const auto bounds = button->getBounds();
        const juce::Font font = look.getTextButtonFont(*button, bounds.getHeight());
        EXPECT_GE(static_cast<float>(bounds.getWidth() - 16), font.getStringWidthFloat(text)) << text;
        EXPECT_TRUE(page->getPanel().contains(bounds)) << text;
        // `previous` starts as an empty rectangle whose right edge is 0, so the first button
        // passes. Each later button must begin at or after the right edge of the one before it, in
        // the order the list gives.
        EXPECT_GE(bounds.getX(), previous.getRight()) << text;
        previous = bounds;
    }
}

TEST(KeyWaveEditing, MouseToSample)
{
    // MouseToSample uses an area whose vertical centre is 267 + 150 = 417, so y 417 reads as 0.
    const juce::Rectangle<int> area(250, 267, 780, 300);
    EXPECT_EQ(qm::ui::sampleValueAt(417.0, area), 0);
    EXPECT_EQ(qm::ui::sampleValueAt(267.0 + 300.0 * (0.5 - 0.46), area), 127);
    // Points above or below the area clamp to +127 or -127 rather than wrapping or failing.
    EXPECT_EQ(qm::ui::sampleValueAt(2000.0, area), -127);
    EXPECT_EQ(qm::ui::sampleValueAt(-50.0, area), 127);
    EXPECT_EQ(qm::ui::sampleIndexAt(250.0, area), 0);
    EXPECT_EQ(qm::ui::sampleIndexAt(250.0 + 780.0 * 10.5 / 128.0, area), 10);
    // 1029.9 lies just inside the right edge at 250 + 780 = 1030, so it reads as the last column.
    // The next two lines show that x past either edge clamps to 127 or 0.
    EXPECT_EQ(qm::ui::sampleIndexAt(1029.9, area), 127);
    EXPECT_EQ(qm::ui::sampleIndexAt(5000.0, area), 127);
    EXPECT_EQ(qm::ui::sampleIndexAt(100.0, area), 0);
}

TEST(KeyWaveEditing, StraightStrokes)
{
    Key k {};
    // The line covers both ends inclusively and interpolates linearly: 100 over 4 steps gives 25
    // per index.
    qm::ui::drawKeyLine(k.data(), 10, 0, 14, 100);
    EXPECT_EQ((std::vector<int>(k.begin() + 10, k.begin() + 15)), (std::vector<int> { 0, 25, 50, 75, 100 }));
    Key back {};
    qm::ui::drawKeyLine(back.data(), 14, 100, 10, 0); // right to left writes the same line
    EXPECT_EQ(back, k);
    Key one {};
    // When start and end are the same index, the end value wins.
    qm::ui::drawKeyLine(one.data(), 7, 30, 7, -40);
    EXPECT_EQ(one[7], -40);
    Key odd {};
    qm::ui::drawKeyLine(odd.data(), 0, 0, 3, -10); // steps truncate toward zero
    // -10 over 3 steps gives -3.33 and -6.67, which truncate to -3 and -6, while the end point
    // keeps its exact -10.
    EXPECT_EQ((std::vector<int>(odd.begin(), odd.begin() + 4)), (std::vector<int> { 0, -3, -6, -10 }));
}

// Builds an all-zero key and sets only the listed samples. Indexes go through unchecked
// operator[], and values are narrowed to int8_t, so callers keep within the key's size and
// -128..127.
Key keyOf(std::initializer_list<std::pair<int, int>> samples)
{
    Key k {};
    for (const auto& s : samples)
        k[static_cast<size_t>(s.first)] = static_cast<int8_t>(s.second);
    return k;
}

TEST(KeyWaveEditing, GeneratedShapes)
{
    // Each generator overwrites the whole key regardless of its contents, which is why the same
    // key is reused for sine, saw and square.
    Key k {};
    qm::ui::applyWaveOperation(WaveOperation::sine, k.data());
    EXPECT_EQ(k[0], 0);
    // The sine peaks at 120, reached a quarter of the 128 sample period in (index 32); its trough
    // is at index 96.
    EXPECT_EQ(k[32], 120);
    EXPECT_EQ(k[96], -120);
    EXPECT_EQ(k[16], static_cast<int8_t>(std::lround(std::sin(2.0 * 3.14159265358979 * 16 / 128) * 120)));
    qm::ui::applyWaveOperation(WaveOperation::saw, k.data());
    // The saw falls from 127 at the first sample to -127 at the last, passing -1 at index 64.
    EXPECT_EQ(k[0], 127);
    EXPECT_EQ(k[127], -127);
    EXPECT_EQ(k[64], -1);
    qm::ui::applyWaveOperation(WaveOperation::square, k.data());
    // The square holds +110 through index 63 and switches to -110 at index 64.
    EXPECT_EQ(k[63], 110);
    EXPECT_EQ(k[64], -110);
}

TEST(KeyWaveEditing, ShapingOperations)
{
    Key inverted = keyOf({ { 0, -128 }, { 1, 127 }, { 2, 5 } });
    qm::ui::applyWaveOperation(WaveOperation::invert, inverted.data());
    // Negating -128 would give 128, which does not fit in int8_t, so the result here is 127.
    EXPECT_EQ(inverted[0], 127);
    EXPECT_EQ(inverted[1], -127);
    EXPECT_EQ(inverted[2], -5);

    Key smooth = keyOf({ { 0, 100 }, { 127, 40 }, { 5, -7 } });
    qm::ui::applyWaveOperation(WaveOperation::smooth, smooth.data());
    // Each sample becomes (previous + 2 * current + next) / 4 in integer arithmetic, with
    // neighbours taken circularly. Sample 0 therefore uses sample 127 (40) and sample 1 (0).
    EXPECT_EQ(smooth[0], (40 + 200 + 0) / 4);   // wraps round to the last sample
    EXPECT_EQ(smooth[127], (0 + 80 + 100) / 4); // and from the first
    EXPECT_EQ(smooth[1], 100 / 4);
    // Sample 4 sees 0, 0 and -7, and C++ division truncates -7 / 4 to -1.
    EXPECT_EQ(smooth[4], -7 / 4); // toward zero: -1
    EXPECT_EQ(smooth[5], -14 / 4);

    Key quiet = keyOf({ { 3, 62 }, { 9, -31 }, { 20, 1 } });
    qm::ui::applyWaveOperation(WaveOperation::normalize, quiet.data());
    // The largest magnitude here is 62, and each value is doubled (62 to 124, -31 to -62, 1 to 2).
    EXPECT_EQ(quiet[3], 124);
    EXPECT_EQ(quiet[9], -62);
    EXPECT_EQ(quiet[20], 2);
    Key silent {};
    // An all-zero key has no peak to scale by and comes back unchanged.
    qm::ui::applyWaveOperation(WaveOperation::normalize, silent.data());
    EXPECT_EQ(silent, Key {});
}

TEST(KeyWaveEditing, MirrorHalfNegatesTheFirstHalf)
{
    Key ramp {};
    for (int i = 0; i < 64; ++i)
        ramp[static_cast<size_t>(i)] = static_cast<int8_t>(2 * i - 60);
    const Key before = ramp;
    qm::ui::applyWaveOperation(WaveOperation::mirrorHalf, ramp.data());
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(ramp[static_cast<size_t>(i)], before[static_cast<size_t>(i)]);
        // Sample 127 - i becomes the negation of sample i, so the second half is the first half
        // reversed and inverted. The first half itself is left untouched.
        EXPECT_EQ(ramp[static_cast<size_t>(127 - i)], -before[static_cast<size_t>(i)]);
    }
    Key lowest = keyOf({ { 0, -128 } });
    qm::ui::applyWaveOperation(WaveOperation::mirrorHalf, lowest.data());
    // -128 mirrored saturates at 127 rather than overflowing.
    EXPECT_EQ(lowest[127], 127);
}

TEST(KeyWaveEditing, WaveSamplesBecomeKeySamples)
{
    // Both of the two lowest wave values land on -127, so key samples stay within a symmetric
    // -127..127.
    EXPECT_EQ(qm::ui::keySampleFromWave(-32768), -127);
    EXPECT_EQ(qm::ui::keySampleFromWave(-32767), -127);
    EXPECT_EQ(qm::ui::keySampleFromWave(32767), 127);
    // Small magnitudes go toward zero: -300 gives -1 and 255 gives 0.
    EXPECT_EQ(qm::ui::keySampleFromWave(-300), -1);
    EXPECT_EQ(qm::ui::keySampleFromWave(255), 0);
}

TEST_F(DrawPage, ClickAndDragDrawIntoTheSelectedKey)
{
    // Selecting a key toggles its button on and the other key buttons off.
    page->selectKey(2);
    EXPECT_TRUE(page->getKeyButton(2).getToggleState());
    EXPECT_FALSE(page->getKeyButton(0).getToggleState());

    page->mouseDown(mouseAt(*page, xOf(10), yOf(0), qm::test::pressed()));
    EXPECT_EQ(page->key(2)[10], 0);
    // The last argument is the drag's press position. The drag draws a straight line from the
    // previous point at sample 10 to sample 14, as drawKeyLine does.
    page->mouseDrag(mouseAt(*page, xOf(14), yOf(100), qm::test::pressed(), 1, { xOf(10), yOf(0) }));
    EXPECT_EQ((std::vector<int>(page->key(2) + 10, page->key(2) + 15)), (std::vector<int> { 0, 25, 50, 75, 100 }));
    // y 2000 is far below the area, so the value clamps to -127, exactly as sampleValueAt does.
    page->mouseDrag(mouseAt(*page, xOf(15), 2000.0f, qm::test::pressed(), 1, { xOf(10), yOf(0) }));
    EXPECT_EQ(page->key(2)[15], -127) << "far below the area";
    EXPECT_TRUE(page->isDirty());
    // The processor stores the keys one after another, 128 samples each, so key 2, sample 15 is at
    // index 2 * 128 + 15. Until release the edit lives only in the page, marked dirty.
    EXPECT_NE(processor->currentSound().userWave[2 * 128 + 15], -127) << "not handed on before the release";

    // Releasing the mouse hands the pending key data to the processor, clears the dirty flag and
    // marks the sound as having a user wave.
    page->mouseUp(mouseAt(*page, xOf(15), 2000.0f));
    EXPECT_FALSE(page->isDirty());
    EXPECT_EQ(processor->currentSound().userWave[2 * 128 + 15], -127);
    EXPECT_TRUE(processor->currentSound().hasUserWave);
}

TEST_F(DrawPage, ClicksInsideThePanelButOutsideTheAreaDrawNothing)
{
    // Snapshot of key 0, taken so the check after the gesture can compare all 128 samples.
    const Key before = [&] {
        Key k {};
        std::copy(page->key(0), page->key(0) + 128, k.begin());
        return k;
    }();
    // (240, 630) is inside the panel (y 185..655) but below the area (y 267..567). Because the
    // press lands off the area, the following drag into the area draws nothing either.
    page->mouseDown(mouseAt(*page, 240.0f, 630.0f, qm::test::pressed()));
    page->mouseDrag(mouseAt(*page, 600.0f, 400.0f, qm::test::pressed(), 1, { 240.0f, 630.0f }));
    // A press inside the panel does not close the page, unlike the press outside it in the next
    // test.
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(page->isDirty());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), page->key(0)));
}

TEST_F(DrawPage, TheTimerHandsOnWhatTheMouseDrew)
{
    // The default key is 0, so sample 3 maps to userWave[3]; yOf(50) reads back as exactly 50.
    page->mouseDown(mouseAt(*page, xOf(3), yOf(50), qm::test::pressed()));
    EXPECT_TRUE(page->isDirty());
    page->commitPending(); // what the 15 Hz timer does
    EXPECT_EQ(processor->currentSound().userWave[3], 50);
    EXPECT_FALSE(page->isDirty());
}

TEST_F(DrawPage, ClickingOutsideHidesAndHandsOnPendingChanges)
{
    page->mouseDown(mouseAt(*page, xOf(3), yOf(50), qm::test::pressed()));
    // (20, 20) is left of and above the panel at (170, 185). Pressing there both hides the page
    // and commits the stroke that was still pending.
    page->mouseDown(mouseAt(*page, 20.0f, 20.0f, qm::test::pressed()));
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(processor->currentSound().userWave[3], 50);
    EXPECT_FALSE(page->isDirty());
}

TEST_F(DrawPage, OperationsHandOnAtOnce)
{
    page->selectKey(1);
    // Wave operations commit immediately, with no release or timer. Key 1 occupies
    // userWave[128..255], so its first and last samples land at 128 and 255.
    page->findButton("SQUARE")->onClick();
    EXPECT_EQ(processor->currentSound().userWave[128], 110);
    EXPECT_EQ(processor->currentSound().userWave[255], -110);
    EXPECT_FALSE(page->isDirty());
    page->findButton("INVERT")->onClick();
    EXPECT_EQ(processor->currentSound().userWave[128], -110);
}

TEST_F(DrawPage, CopiesTheWaveThatIsPlaying)
{
    set(p::model, 1);
    set(p::wt, 7);
    set(p::wavosc, 30);
    // The test regenerates the wave the page should have copied, using makeWave with the same
    // three parameter values set above. Each 32-bit sample is then converted with
    // keySampleFromWave.
    page->selectKey(3);
    page->copyCurrentWave();
    std::array<int32_t, 128> wave {};
    qm::makeWave(1, 7, 30, 2, wave.data(), false);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(page->key(3)[i], qm::ui::keySampleFromWave(wave[static_cast<size_t>(i)])) << i;
    // The copy is also handed on to the processor at once, into key 3's slice.
    EXPECT_EQ(processor->currentSound().userWave[3 * 128 + 5], page->key(3)[5]);
}

TEST_F(DrawPage, CopiesTheInterpolatedUserWave)
{
    set(p::wt, 32);
    set(p::wavosc, 30);
    // Table 32 is the drawn user table. The expected wave is interpolated from the page's own keys
    // at position 30, and the copy lands in key 0, the key selected by default.
    qm::UserWave table {};
    std::copy(page->getKeys().begin(), page->getKeys().end(), table.begin());
    std::array<int32_t, 128> wave {};
    qm::makeUserWave(table.data(), 30, 2, wave.data());
    page->copyCurrentWave();
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(page->key(0)[i], qm::ui::keySampleFromWave(wave[static_cast<size_t>(i)])) << i;
}

} // namespace

} // namespace qm::test
