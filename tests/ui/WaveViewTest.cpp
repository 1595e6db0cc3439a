// The wave display: wave at x, selection gestures, wheel steps, highlights
// and its cached plot.
#include "UiTestSupport.h"

#include "ui/look/Palette.h"
#include "ui/views/WaveView.h"

namespace qm::test {

namespace {

namespace p = qm::param;
using qm::test::UiFixture;

class WaveViewTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        set(p::model, 0.0f); // "2.0", wavetable 0
        set(p::wt, 0.0f);
        view = std::make_unique<qm::ui::WaveView>(*processor);
        view->setSize(354, 152);
    }
    void TearDown() override
    {
        view.reset();
        UiFixture::TearDown();
    }

    // Share of wave i's plotted points that show the colour in a render.
    float shareOfWaveIn(const juce::Image& image, float zoom, int wave, juce::Colour colour)
    {
        const auto set = processor->engine.getWaveSet();
        const auto geo = qm::ui::WavePlotGeometry::forBounds(view->getLocalBounds());
        const float k = geo.amplitude / static_cast<float>(qm::ui::rawPeak(*set));
        int hits = 0;
        int points = 0;
        for (int j = 0; j < qm::kRawWaveLength; j += 2)
        {
            const float x = geo.waveX(wave) + static_cast<float>(j) * geo.plotWidth / 127.0f;
            const float y = geo.waveY(wave) - static_cast<float>(set->raw[wave][j]) * k;
            if (y < 22.0f) // under the captions
                continue;
            ++points;
            hits +=
                qm::test::closeTo(image.getPixelAt(juce::roundToInt(x * zoom), juce::roundToInt(y * zoom)), colour, 30);
        }
        return points > 0 ? static_cast<float>(hits) / static_cast<float>(points) : 0.0f;
    }

    std::unique_ptr<qm::ui::WaveView> view;
};

TEST_F(WaveViewTest, WaveAtXFindsTheNearestPlotCentre)
{
    for (const float width : { 354.0f, 200.0f, 885.0f })
    {
        const float pw = 0.56f * width;
        const float dx = (width - pw - 20.0f) / 63.0f;
        for (int i = 0; i < 64; ++i)
        {
            const float centre = 10.0f + 0.5f * pw + static_cast<float>(i) * dx;
            EXPECT_EQ(qm::ui::waveAtX(centre, width), i);
            EXPECT_EQ(qm::ui::waveAtX(centre + 0.4f * dx, width), i);
        }
        EXPECT_EQ(qm::ui::waveAtX(-50.0f, width), 0);
        EXPECT_EQ(qm::ui::waveAtX(width + 50.0f, width), 63);
    }
    EXPECT_EQ(qm::ui::waveAtX(30.0f, 20.0f), 0); // too narrow to tell waves apart
}

TEST_F(WaveViewTest, ClickAndDragChooseWavesInOneGesture)
{
    qm::test::GestureCounter gestures(param(p::wavosc));
    const float w = 354.0f;
    const float x20 = 10.0f + 0.28f * w + 20.0f * (w - 0.56f * w - 20.0f) / 63.0f;
    const float x40 = 10.0f + 0.28f * w + 40.0f * (w - 0.56f * w - 20.0f) / 63.0f;
    view->mouseDown(qm::test::mouseAt(*view, x20, 80.0f, qm::test::pressed()));
    EXPECT_FLOAT_EQ(value(p::wavosc), 20.0f);
    view->mouseDrag(qm::test::mouseAt(*view, x40, 10.0f, qm::test::pressed()));
    EXPECT_FLOAT_EQ(value(p::wavosc), 40.0f);
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 0);
    view->mouseUp(qm::test::mouseAt(*view, x40, 10.0f));
    EXPECT_EQ(gestures.ends, 1);
    EXPECT_EQ(gestures.changesOutsideGestures, 0);
}

TEST_F(WaveViewTest, MouseWheelStepsAndStopsAtTheEnds)
{
    juce::MouseWheelDetails up {};
    up.deltaY = 0.2f;
    juce::MouseWheelDetails down = up;
    down.deltaY = -0.2f;
    juce::MouseWheelDetails sideways = up;
    sideways.deltaY = 0.0f;
    sideways.deltaX = 0.3f;
    const auto e = qm::test::mouseAt(*view, 100.0f, 50.0f);

    qm::test::GestureCounter gestures(param(p::wavosc));
    set(p::wavosc, 63.0f);
    view->mouseWheelMove(e, up);
    EXPECT_FLOAT_EQ(value(p::wavosc), 63.0f);
    view->mouseWheelMove(e, down);
    EXPECT_FLOAT_EQ(value(p::wavosc), 62.0f);
    set(p::wavosc, 0.0f);
    view->mouseWheelMove(e, down);
    EXPECT_FLOAT_EQ(value(p::wavosc), 0.0f);
    view->mouseWheelMove(e, up);
    EXPECT_FLOAT_EQ(value(p::wavosc), 1.0f);
    view->mouseWheelMove(e, sideways);
    EXPECT_FLOAT_EQ(value(p::wavosc), 1.0f);
    EXPECT_TRUE(gestures.balanced());
    EXPECT_EQ(gestures.changesOutsideGestures, 0);
}

TEST_F(WaveViewTest, HoverNamesTheFixedWaves)
{
    const float w = 354.0f;
    const float x60 = 10.0f + 0.28f * w + 60.0f * (w - 0.56f * w - 20.0f) / 63.0f;
    view->mouseMove(qm::test::mouseAt(*view, x60, 40.0f));
    EXPECT_EQ(view->getHoverPos(), 60);
    EXPECT_EQ(qm::ui::fixedWaveSuffix(60), " TRI");
    EXPECT_EQ(qm::ui::fixedWaveSuffix(61), " PULSE");
    EXPECT_EQ(qm::ui::fixedWaveSuffix(62), " SQUARE");
    EXPECT_EQ(qm::ui::fixedWaveSuffix(63), " SAW");
    EXPECT_EQ(qm::ui::fixedWaveSuffix(59), "");
    view->mouseExit(qm::test::mouseAt(*view, x60, 40.0f));
    EXPECT_EQ(view->getHoverPos(), -1);
}

TEST_F(WaveViewTest, ChosenWaveIsDrawnInTheAccentColourWhereItBelongs)
{
    set(p::wavosc, 10.0f);
    set(p::submode, 0.0f);
    for (const float zoom : { 1.0f, 2.5f })
    {
        const auto image = qm::test::render(*view, zoom);
        // Waves 0..9 are drawn in front of it, faintly, and cross it here and there.
        EXPECT_GT(shareOfWaveIn(image, zoom, 10, qm::ui::Palette::accent), 0.7f) << zoom;
        EXPECT_LT(shareOfWaveIn(image, zoom, 40, qm::ui::Palette::accent), 0.1f) << zoom;
        EXPECT_EQ(qm::test::countPixels(image, image.getBounds(), qm::ui::Palette::orange, 30), 0); // no sub wave
    }
}

TEST_F(WaveViewTest, SubWaveIsOrangeAndHoverIsWhite)
{
    set(p::wavosc, 10.0f);
    set(p::submode, 1.0f); // offset: sub = 10 + 20
    set(p::wavsub, 20.0f);
    EXPECT_EQ(view->subWave(), 30);
    auto image = qm::test::render(*view, 2.0f);
    // The waves in front of it cross it here and there, more or less often
    // by the shapes of the table: most of it, and nothing of the others.
    EXPECT_GT(shareOfWaveIn(image, 2.0f, 30, qm::ui::Palette::orange), 0.5f);
    EXPECT_LT(shareOfWaveIn(image, 2.0f, 45, qm::ui::Palette::orange), 0.1f);

    set(p::submode, 2.0f); // direct: sub = 20
    EXPECT_EQ(view->subWave(), 20);
    set(p::submode, 1.0f);
    set(p::wavsub, 63.0f); // offset clamps at the last wave
    EXPECT_EQ(view->subWave(), 63);

    const float w = 354.0f;
    view->mouseMove(qm::test::mouseAt(*view, 10.0f + 0.28f * w + 50.0f * (w - 0.56f * w - 20.0f) / 63.0f, 40.0f));
    image = qm::test::render(*view, 2.0f);
    // Fifty waves lie in front of it and cross it; still, much of it shows white.
    const float white = shareOfWaveIn(image, 2.0f, 50, qm::ui::Palette::white);
    EXPECT_GT(white, 0.3f);
    EXPECT_LT(shareOfWaveIn(image, 2.0f, 51, qm::ui::Palette::white), white / 4.0f);
}

TEST_F(WaveViewTest, HoveredAndLiveWavesLieInTheirPlaceInTheStack)
{
    // The chosen wave 5 lies in front of waves 6 and 7 and crosses them all
    // along its length: highlighting those must not cover it.
    set(p::wavosc, 5.0f);
    set(p::submode, 0.0f);
    const float zoom = 2.0f;
    const float alone = shareOfWaveIn(qm::test::render(*view, zoom), zoom, 5, qm::ui::Palette::accent);
    ASSERT_GT(alone, 0.7f);

    const float w = 354.0f;
    view->mouseMove(qm::test::mouseAt(*view, 10.0f + 0.28f * w + 6.0f * (w - 0.56f * w - 20.0f) / 63.0f, 40.0f));
    ASSERT_EQ(view->getHoverPos(), 6);
    view->setLivePos(7);
    const auto image = qm::test::render(*view, zoom);
    EXPECT_FLOAT_EQ(shareOfWaveIn(image, zoom, 5, qm::ui::Palette::accent), alone);
    EXPECT_GT(shareOfWaveIn(image, zoom, 6, qm::ui::Palette::white), 0.2f) << "drawn, where nothing covers it";

    // A chosen wave in another layer keeps its colour beside a highlighted one.
    set(p::wavosc, 40.0f);
    view->setLivePos(-1);
    const auto behind = qm::test::render(*view, zoom);
    EXPECT_GT(shareOfWaveIn(behind, zoom, 40, qm::ui::Palette::accent), 0.7f);
    EXPECT_GT(shareOfWaveIn(behind, zoom, 6, qm::ui::Palette::white), 0.7f);
}

TEST_F(WaveViewTest, PlotIsRedrawnOnlyWhenItsInputsChange)
{
    set(p::wavosc, 5.0f);
    auto image = qm::test::render(*view);
    EXPECT_EQ(view->getPlotCache().getRebuildCount(), 1);
    view->setLivePos(30);
    view->mouseMove(qm::test::mouseAt(*view, 300.0f, 40.0f)); // hovering another wave
    image = qm::test::render(*view);
    EXPECT_EQ(view->getPlotCache().getRebuildCount(), 1);

    set(p::wavosc, 6.0f);
    image = qm::test::render(*view);
    EXPECT_EQ(view->getPlotCache().getRebuildCount(), 2);
    image = qm::test::render(*view, 2.5f); // another pixel scale
    EXPECT_EQ(view->getPlotCache().getRebuildCount(), 3);
    view->setSize(300, 152);
    image = qm::test::render(*view, 2.5f);
    EXPECT_EQ(view->getPlotCache().getRebuildCount(), 4);
    set(p::wt, 3.0f); // another wave set
    image = qm::test::render(*view, 2.5f);
    EXPECT_EQ(view->getPlotCache().getRebuildCount(), 5);
}

} // namespace

} // namespace qm::test
