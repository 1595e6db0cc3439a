// Per-key pitch tables in the engine: a table of zeros is bit for bit the
// twelve-equal keyboard in every keyboard mode, a tuned key sounds at its
// pitch, an absolute table ignores Master Tune, and an unmapped key is
// silent.
#include "engine/Engine.h"
#include "tests/engine/SpectrumAnalysis.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace qm::test {

namespace {

namespace param = qm::param;
constexpr double kRate = 44100.0;

std::shared_ptr<const KeyTuning> evenTable(int32_t offset, bool followsMasterTune)
{
    auto table = std::make_shared<KeyTuning>();
    table->offsets.fill(offset);
    table->sounds.fill(true);
    table->followsMasterTune = followsMasterTune;
    return table;
}

// Notes over one another with glide, releases and a bend: every place a
// key's pitch is taken.
StereoRender perform(Engine& e)
{
    StereoRender out;
    const auto play = [&](int frames) {
        const auto r = render(e, frames, 200);
        out.left.insert(out.left.end(), r.left.begin(), r.left.end());
        out.right.insert(out.right.end(), r.right.begin(), r.right.end());
    };
    e.noteOn(60, 100);
    play(3000);
    e.noteOn(67, 90);
    e.setPitchBend(12000);
    play(3000);
    e.noteOff(67);
    play(2000);
    e.noteOff(60);
    play(4000);
    return out;
}

TEST(KeyTuning, TableOfZerosIsBitIdenticalInEveryKeyboardMode)
{
    const std::vector<std::pair<int, float>> modes[] = {
        {},
        { { param::glide, 20 }, { param::glmode, 0 } },
        { { param::keymode, 3 }, { param::semi2, 31 }, { param::glide, 12 } },
        { { param::keymode, 4 }, { param::poly, 1 }, { param::glide, 12 } }, // returns to the held key
        { { param::arpon, 1 } },
    };
    for (size_t m = 0; m < std::size(modes); ++m)
    {
        Engine plain, tuned;
        for (Engine* e : { &plain, &tuned })
        {
            for (const auto& [slot, value] : modes[m])
                setParam(*e, slot, value);
            e->prepare(kRate, 512);
        }
        tuned.setKeyTuning(evenTable(0, true));
        const auto a = perform(plain);
        const auto b = perform(tuned);
        ASSERT_EQ(a.left, b.left) << "mode " << m;
        ASSERT_EQ(a.right, b.right) << "mode " << m;
    }
}

TEST(KeyTuning, KeysSoundAtTheTablesPitch)
{
    struct Case
    {
        int32_t offset; // pitch units, 1/256 semitone
        bool followsMasterTune;
        float masterTune;
        double hz; // worked out by hand
    };
    const Case cases[] = {
        { 128, true, 440.0f, 452.8929841 },  // half a semitone up
        { -512, true, 440.0f, 391.9954360 }, // two semitones down
        { 128, true, 466.2f, 479.8234008 },  // and Master Tune a semitone up (256 units)
        { 0, false, 466.2f, 440.0 },         // absolute: Master Tune has no say
    };
    for (const auto& c : cases)
    {
        Engine e;
        // The saw of the fixed waves through the open filter.
        setParam(e, param::wavosc, 63);
        setParam(e, param::submode, 0);
        setParam(e, param::cutoff, 63);
        setParam(e, param::e1vcf, 0);
        setParam(e, param::anafilt, 0);
        setParam(e, param::tune, c.masterTune);
        e.prepare(kRate, 512);
        e.setKeyTuning(evenTable(c.offset, c.followsMasterTune));
        e.noteOn(69, 100);
        const auto r = render(e, 44100 + 4096);
        const std::vector<float> held(r.left.begin() + 4096, r.left.end());
        const double hz = fundamentalNear(held, kRate, c.hz);
        EXPECT_NEAR(1200.0 * std::log2(hz / c.hz), 0.0, 1.0) << c.offset << " " << c.masterTune;
    }
}

TEST(KeyTuning, UnmappedKeyStartsNoVoiceNorIsHeld)
{
    Engine e;
    e.prepare(kRate, 512);
    auto table = std::make_shared<KeyTuning>();
    table->sounds.fill(true);
    table->sounds[61] = false;
    e.setKeyTuning(table);
    e.noteOn(61, 100);
    render(e, 1024);
    EXPECT_EQ(e.getActiveVoices(), 0);
    EXPECT_EQ(EngineProbe(e).heldKeyCount(), 0);
    e.noteOn(62, 100);
    render(e, 1024);
    EXPECT_GT(e.getActiveVoices(), 0);
}

} // namespace

} // namespace qm::test
