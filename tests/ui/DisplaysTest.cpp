// Cycle, envelope, LFO and filter displays, the live values they show and
// when the displays repaint.
#include "UiTestSupport.h"

#include "engine/voice/Filter.h"
#include "ui/look/Palette.h"
#include "ui/matrix/MatrixView.h"
#include "ui/views/CycleView.h"
#include "ui/views/EnvView.h"
#include "ui/views/EnvelopeCurve.h"
#include "ui/views/FilterCurve.h"
#include "ui/views/FilterView.h"
#include "ui/views/LfoView.h"
#include "ui/views/LiveDisplays.h"
#include "ui/views/WaveView.h"

#include <functional>

namespace qm::test {

namespace {

namespace p = qm::param;
using qm::test::UiFixture;

// Adds nothing to UiFixture; these tests reach the processor and its parameters through the
// fixture.
class Displays : public UiFixture
{};

// The path is built from the wave set alone, so no processor or component is needed.
TEST_F(Displays, SilentCycleIsAFlatLineBelowTheCentre)
{
    qm::WaveSet silent; // all samples 0
    const juce::Rectangle<int> bounds(0, 0, 178, 74);
    const auto box = qm::ui::CycleView::cyclePath(silent, 5, bounds).getBounds();
    // The zero line sits 4 pixels below the 37-pixel centre. The path runs 4 pixels in from each
    // side, so x=4 to 174.
    EXPECT_FLOAT_EQ(box.getY(), 37.0f + 4.0f);
    EXPECT_FLOAT_EQ(box.getHeight(), 0.0f);
    EXPECT_FLOAT_EQ(box.getX(), 4.0f);
    EXPECT_FLOAT_EQ(box.getRight(), 174.0f);
}

TEST_F(Displays, CycleFillsItsHeightAroundTheZeroLine)
{
    const auto set = processor->engine.getWaveSet();
    ASSERT_NE(set, nullptr);
    const juce::Rectangle<int> bounds(0, 0, 178, 74);
    // Uses wave 0 of the wave set the engine currently holds.
    const auto box = qm::ui::CycleView::cyclePath(*set, 0, bounds).getBounds();
    const float zero = 37.0f + 4.0f;
    // The half span of 29 is 74 pixels less 16, halved. The curve may then reach from y=12 to y=70
    // about the zero line at 41.
    const float half = (74.0f - 16.0f) / 2.0f;
    // The peak sample reaches exactly one half span from the zero line.
    EXPECT_NEAR(std::max(zero - box.getY(), box.getBottom() - zero), half, 0.01f);
}

TEST_F(Displays, SubCycleIsOrangeOscCycleIsCyan)
{
    // The flag selects the sub oscillator's cycle (true) or the main oscillator's (false).
    qm::ui::CycleView osc(*processor, false);
    qm::ui::CycleView sub(*processor, true);
    for (auto* v : { &osc, &sub })
        v->setSize(178, 74);
    // Renders at scale 2, so each logical pixel covers four image pixels.
    const auto oscImage = qm::test::render(osc, 2.0f);
    const auto subImage = qm::test::render(sub, 2.0f);
    // Colour matches use a tolerance of 20. The main cycle shows plenty of accent and no orange at
    // all.
    EXPECT_GT(qm::test::countPixels(oscImage, oscImage.getBounds(), qm::ui::Palette::accent, 20), 100);
    EXPECT_EQ(qm::test::countPixels(oscImage, oscImage.getBounds(), qm::ui::Palette::orange, 20), 0);
    EXPECT_GT(qm::test::countPixels(subImage, subImage.getBounds(), qm::ui::Palette::orange, 20), 100);
}

TEST_F(Displays, LfoShapes)
{
    // Shape index, phase within one cycle (0..1), and the value shapeValue must return.
    struct Case
    {
        int shape;
        float phase, value;
    };
    // Shape 0 runs -1, 0, 1, 0 over quarter phases. Shape 1 falls from 1 to 0 by half phase. Shape
    // 2 rises from -1 to 0.5 by three quarters. Shape 3 is 1 at phase 0.2 and 0 at phase 0.6.
    const Case cases[] = {
        { 0, 0.0f, -1.0f }, { 0, 0.25f, 0.0f }, { 0, 0.5f, 1.0f },  { 0, 0.75f, 0.0f }, { 1, 0.0f, 1.0f },
        { 1, 0.5f, 0.0f },  { 2, 0.0f, -1.0f }, { 2, 0.75f, 0.5f }, { 3, 0.2f, 1.0f },  { 3, 0.6f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(qm::ui::LfoView::shapeValue(c.shape, c.phase), c.value) << c.shape << " " << c.phase;

    // The rate runs from 0.09 Hz at a parameter value of 0 to 24 Hz at 63.
    EXPECT_NEAR(qm::ui::LfoView::rateHz(0.0f), 0.09, 1e-9);
    EXPECT_NEAR(qm::ui::LfoView::rateHz(63.0f), 24.0, 1e-3);
}

TEST_F(Displays, LfoShapesEndAtTheEndOfTheirCycle)
{
    const juce::Rectangle<int> bounds(0, 0, 162, 54);
    // The wave swings 0.36 of the height, 19.44 pixels, about the centre line at y=27.
    const float swing = 0.36f * 54.0f;
    struct Case
    {
        int shape;
        // The shape's value at the very end of its last cycle.
        float lastValue;
    };
    for (const Case c : { Case { 0, -1.0f }, Case { 1, -1.0f }, Case { 2, 1.0f }, Case { 3, 0.0f } })
    {
        const auto path = qm::ui::LfoView::shapePath(c.shape, bounds);
        // Collects the end point of every path element, so the last two points describe the final
        // segment.
        juce::Path::Iterator it(path);
        std::vector<juce::Point<float>> points;
        while (it.next())
            points.emplace_back(it.x1, it.y1);
        ASSERT_GE(points.size(), 2u);
        const auto last = points.back();
        const auto before = points[points.size() - 2];
        // Every shape ends at x=156, 6 pixels in from the right edge.
        EXPECT_NEAR(last.x, 156.0f, 1e-4f) << c.shape;
        EXPECT_NEAR(last.y, 27.0f - c.lastValue * swing, 1e-3f) << c.shape;
        // The final segment must cover horizontal distance, so a shape that drops at the cycle's
        // end does not finish on a vertical line.
        EXPECT_GT(last.x - before.x, 1.0f) << c.shape << ": no vertical line at the end";
        // The one jump between the cycles is vertical, in the middle.
        for (size_t i = 1; i < points.size(); ++i)
            if (std::abs(points[i].y - points[i - 1].y) > 0.5f * swing)
            {
                EXPECT_NEAR(points[i].x, points[i - 1].x, 1e-4f) << c.shape << " at " << points[i].x;
            }
    }
}

TEST_F(Displays, SquareLfoSpansCentreToAboveIt)
{
    const juce::Rectangle<int> bounds(0, 0, 162, 54);
    // Shape 3 is drawn from the centre up only: bottom at 27, top at 27 minus 19.44, across
    // x=6..156.
    const auto box = qm::ui::LfoView::shapePath(3, bounds).getBounds();
    EXPECT_NEAR(box.getBottom(), 27.0f, 1e-4f);
    EXPECT_NEAR(box.getY(), 27.0f - 0.36f * 54.0f, 1e-4f);
    EXPECT_NEAR(box.getX(), 6.0f, 1e-4f);
    EXPECT_NEAR(box.getRight(), 156.0f, 1e-4f);
}

TEST_F(Displays, EnvelopeCurvesFillTheirArea)
{
    const juce::Rectangle<int> bounds(0, 0, 372, 92);
    // The first four values are attack, decay, sustain and release. With the final flag false, all
    // four stages take width.
    const qm::ui::EnvelopeSettings full { 0.0f, 30.0f, 63.0f, 20.0f, false };
    const auto box = qm::ui::envelopeCurve(full, bounds).getBounds();
    EXPECT_FLOAT_EQ(box.getX(), 6.0f);
    // The peak is 78 pixels above the bottom line, which sits 7 above the foot of the area, so it
    // lands at y=7.
    EXPECT_NEAR(box.getY(), 92.0f - 7.0f - 78.0f, 1e-3f); // the attack peak
    EXPECT_NEAR(box.getBottom(), 85.0f, 1e-3f);
    EXPECT_NEAR(box.getRight(), 366.0f, 0.01f); // the release ends at the right

    const qm::ui::EnvelopeSettings ad { 10.0f, 20.0f, 50.0f, 50.0f, true };
    // With the flag true, the sustain and release stages get no width.
    const auto widths = qm::ui::envelopeWidths(ad);
    EXPECT_EQ(widths.sustain, 0.0);
    EXPECT_EQ(widths.release, 0.0);
    EXPECT_GT(widths.attack, 0.0);
    EXPECT_DOUBLE_EQ(qm::ui::envelopeWidths({ 0.0f, 0.0f, 0.0f, 0.0f, true }).total(), 1.0); // never below 1
}

TEST_F(Displays, FilterCaptionNamesTheFrequencyWhereTheDrawnFilterActs)
{
    EXPECT_EQ(qm::ui::cutoffText(31.0f), "270 Hz");
    EXPECT_EQ(qm::ui::cutoffText(63.0f), "9.70 kHz");
    EXPECT_EQ(qm::ui::cutoffText(0.0f), "10.7 Hz");
    EXPECT_EQ(qm::ui::filterCaption(true, 0, 0, 31.0f), "ANALOG TYPE A 24dB   270 Hz");
    EXPECT_EQ(qm::ui::filterCaption(false, 2, 1, 63.0f), "DIGITAL TYPE B 12dB   9.70 kHz");

    // Read back from the caption, the frequency is the corner of the curve
    // drawn beside it: without emphasis each of the four poles is 3 dB down.
    for (const float cutoff : { 0.0f, 12.0f, 24.0f, 31.0f, 40.0f, 52.0f, 63.0f })
    {
        const juce::String text = qm::ui::cutoffText(cutoff);
        // getDoubleValue reads the leading number, so "9.70 kHz" gives 9.7, and the suffix scales
        // it to 9700 Hz.
        const double hz = text.getDoubleValue() * (text.endsWith("kHz") ? 1000.0 : 1.0);
        double db = 0.0;
        // Asks the engine's filter model for the response at that one frequency, using the same
        // rate the view draws with.
        qm::filterResponse(0, false, 0, cutoff, 0.0, qm::ui::kResponseRate, &hz, 1, &db);
        EXPECT_NEAR(db, 4.0 * -3.0103, 0.05) << cutoff << " " << text;
    }
}

TEST_F(Displays, EnvelopesShareOneTimeAxis)
{
    const juce::Rectangle<int> bounds(0, 0, 372, 92);
    const qm::ui::EnvelopeSettings fast { 0.0f, 10.0f, 30.0f, 10.0f, false };
    const qm::ui::EnvelopeSettings slow { 40.0f, 50.0f, 30.0f, 50.0f, false };
    // The slower envelope's total sets the shared time span, so it alone reaches the right edge.
    const double span = qm::ui::envelopeWidths(slow).total();
    ASSERT_GT(span, qm::ui::envelopeWidths(fast).total());
    const auto slowBox = qm::ui::envelopeCurve(slow, bounds, span).getBounds();
    const auto fastBox = qm::ui::envelopeCurve(fast, bounds, span).getBounds();
    EXPECT_NEAR(slowBox.getRight(), 366.0f, 0.01f);
    // The fast curve covers its own share of the span across the 360-pixel width between x=6 and
    // x=366.
    EXPECT_NEAR(fastBox.getRight() - 6.0f, 360.0f * static_cast<float>(qm::ui::envelopeWidths(fast).total() / span),
                0.01f);

    // The view draws them so: the faster envelope's release ends well left of the slower one's.
    set(p::e1a, 0.0f);
    set(p::e1d, 10.0f);
    set(p::e1r, 10.0f);
    set(p::e2a, 40.0f);
    set(p::e2d, 50.0f);
    set(p::e2r, 50.0f);
    set(p::e3a, 0.0f);
    set(p::e3d, 5.0f);
    qm::ui::EnvView view(*processor);
    view.setSize(372, 92);
    const auto image = qm::test::render(view, 2.0f);
    // Scans columns from the right for the first one that holds the colour below image row 30.
    const auto lastColumnOf = [&](juce::Colour colour) {
        for (int x = image.getWidth() - 1; x >= 0; --x)
            if (qm::test::countPixels(image, { x, 30, 1, image.getHeight() - 30 }, colour, 12) > 0)
                return x;
        return -1;
    };
    // The accentLight curve's last column must lie more than 100 image pixels, 50 logical ones,
    // left of the accent curve's.
    EXPECT_LT(lastColumnOf(qm::ui::Palette::accentLight), lastColumnOf(qm::ui::Palette::accent) - 100);
}

TEST_F(Displays, FilterScale)
{
    const juce::Rectangle<int> bounds(0, 0, 280, 120);
    // The scale spans 72 dB, from +24 at y=6 down to -48 at y=114. Values outside that range clamp
    // to the edges. 0 dB lies a third of the way down: 6 + 108/3 = 42.
    EXPECT_FLOAT_EQ(qm::ui::decibelsToY(24.0, bounds), 6.0f);
    EXPECT_FLOAT_EQ(qm::ui::decibelsToY(90.0, bounds), 6.0f);
    EXPECT_FLOAT_EQ(qm::ui::decibelsToY(-48.0, bounds), 114.0f);
    EXPECT_FLOAT_EQ(qm::ui::decibelsToY(-120.0, bounds), 114.0f);
    EXPECT_FLOAT_EQ(qm::ui::decibelsToY(0.0, bounds), 6.0f + 108.0f / 3.0f);
    // 20 kHz maps to the right edge and is also the last frequency at which the response is
    // sampled.
    EXPECT_NEAR(qm::ui::frequencyToX(20000.0, bounds), 280.0f, 1e-3f);
    EXPECT_NEAR(qm::ui::responseFrequencies().back(), 20000.0, 1e-6);
}

TEST_F(Displays, FilterCaptionIsDrawnTopRight)
{
    qm::ui::FilterView view(*processor);
    view.setSize(280, 120);
    const auto image = qm::test::render(view, 2.0f);
    // The regions span x=150..274 and x=6..106, both at y=3..15, doubled for the scale-2 render.
    const juce::Rectangle<int> topRight(2 * 150, 2 * 3, 2 * 124, 2 * 12);
    const juce::Rectangle<int> topLeft(2 * 6, 2 * 3, 2 * 100, 2 * 12);
    EXPECT_GT(qm::test::countPixels(image, topRight, qm::ui::Palette::textDim, 12), 40);
    EXPECT_EQ(qm::test::countPixels(image, topLeft, qm::ui::Palette::textDim, 12), 0);
}

TEST_F(Displays, FilterLiveCurveOnlyWithAVoice)
{
    qm::ui::FilterView view(*processor);
    view.setSize(280, 120);
    set(p::cutoff, 20.0f);
    auto image = qm::test::render(view, 2.0f);
    // The live curve's colour is pink at 0.8 alpha laid over the display background.
    const auto livePink = qm::ui::Palette::display.overlaidWith(qm::ui::Palette::pink.withAlpha(0.8f));
    EXPECT_EQ(qm::test::countPixels(image, image.getBounds(), livePink, 40), 0);

    // A live cutoff value makes the view draw the live curve as well.
    view.setLiveCutoff(45.0f);
    image = qm::test::render(view, 2.0f);
    EXPECT_GT(qm::test::countPixels(image, image.getBounds(), livePink, 40), 50);
}

TEST_F(Displays, LiveValuesFollowParametersWithoutVoices)
{
    set(p::submode, 1.0f);
    set(p::wavosc, 50.0f);
    set(p::wavsub, 20.0f);
    // With no voice sounding, livePos is -1 and liveCutoff holds a value below -999.
    auto v = qm::ui::liveDisplayValues(*processor);
    EXPECT_EQ(v.livePos, -1);
    EXPECT_EQ(v.oscWave, 50);
    // Submode 1 shows 63 for the sub wave, ignoring the wavsub setting; submode 3 below does use
    // it.
    EXPECT_EQ(v.subWave, 63);
    EXPECT_LT(v.liveCutoff, -999.0f);
    set(p::submode, 3.0f);
    EXPECT_EQ(qm::ui::liveDisplayValues(*processor).subWave, 20);

    // With a voice sounding the engine's published values take over.
    juce::AudioBuffer<float> block(2, 512);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
    // One 512-sample block with a note-on at sample 0 starts a voice.
    processor->processBlock(block, midi);
    v = qm::ui::liveDisplayValues(*processor);
    // Bits 8 and up of the published oscillator position give the wave index, masked to 0..63. For
    // example, 2688 >> 8 is 10.
    EXPECT_EQ(v.livePos, (processor->engine.display.oscPos.load() >> 8) & 63);
    // The published cutoff is stored times 256, so 5120 is shown as 20.0.
    EXPECT_FLOAT_EQ(v.liveCutoff, static_cast<float>(processor->engine.display.cutoffValue.load()) / 256.0f);
}

TEST_F(Displays, EnvelopeLevelBarsOnlyWhileVoicesSound)
{
    qm::ui::EnvView view(*processor);
    view.setSize(372, 92);
    // The bars occupy x=358..366 and y=20..80 in logical pixels, doubled here for the scale-2
    // render.
    const juce::Rectangle<int> bars(2 * (372 - 14), 2 * 20, 2 * 8, 2 * 60);
    auto image = qm::test::render(view, 2.0f);
    const int before = qm::test::countPixels(image, bars, qm::ui::Palette::accent, 10);

    juce::AudioBuffer<float> block(2, 512);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
    // The note-on goes out in the first block only. The buffer is cleared afterwards, and eight
    // blocks let the envelopes rise.
    for (int i = 0; i < 8; ++i)
    {
        processor->processBlock(block, midi);
        midi.clear();
    }
    ASSERT_GT(processor->engine.getActiveVoices(), 0);
    image = qm::test::render(view, 2.0f);
    EXPECT_GT(qm::test::countPixels(image, bars, qm::ui::Palette::accent, 10), before + 100);
}

} // namespace

namespace {

// Adds nothing to UiFixture.
class Refresh : public qm::test::UiFixture
{};

TEST_F(Refresh, DisplaysRepaintOnlyWhenWhatTheyShowChanged)
{
    qm::ui::WaveView wave(*processor);
    qm::ui::CycleView cycle(*processor, false);
    qm::ui::EnvView env(*processor);
    qm::ui::LfoView lfo(*processor);
    qm::ui::FilterView filter(*processor);
    qm::ui::MatrixView matrix(*processor);
    // Wrapping each view's refresh in a std::function lets one loop run all six.
    const std::function<bool()> refreshes[] = {
        [&] { return wave.refresh(); }, [&] { return cycle.refresh(); },  [&] { return env.refresh(); },
        [&] { return lfo.refresh(); },  [&] { return filter.refresh(); }, [&] { return matrix.refresh(); },
    };
    for (const auto& refresh : refreshes)
    {
        // The first refresh reports a change, and a second one with nothing altered reports none.
        EXPECT_TRUE(refresh());
        EXPECT_FALSE(refresh());
    }

    set(p::cutoff, 12.0f); // shown by the filter view only
    // Only the filter view, the fifth entry, reports the cutoff change.
    const bool expected[] = { false, false, false, false, true, false };
    for (size_t i = 0; i < std::size(refreshes); ++i)
        EXPECT_EQ(refreshes[i](), expected[i]) << i;

    set(p::wavosc, 7.0f);
    EXPECT_TRUE(wave.refresh());
    // A live position that differs from the current one also counts as a change.
    wave.setLivePos(9);
    EXPECT_TRUE(wave.refresh());
    cycle.setWave(7);
    EXPECT_TRUE(cycle.refresh());
    set(p::e2r, 50.0f);
    EXPECT_TRUE(env.refresh());
    set(p::lforate, 3.0f);
    EXPECT_TRUE(lfo.refresh());
    filter.setLiveCutoff(20.0f);
    EXPECT_TRUE(filter.refresh());
    set(p::pbvcf, -20.0f);
    EXPECT_TRUE(matrix.refresh());
    set(p::model, 1.0f); // a new wave set
    EXPECT_TRUE(wave.refresh());
    EXPECT_TRUE(cycle.refresh());
}

} // namespace

} // namespace qm::test
