// An effect switched off is not called at all: it keeps its delay lines and
// filters as they were, and continues from them when it is switched on again.
#include "effects/Reverb.h"
#include "engine/Engine.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm::test {

namespace {

using qm::test::setParam;
namespace param = qm::param;

constexpr int kBlock = 256;

struct Mix
{
    std::vector<int32_t> left, right;
};

// Renders `blocks` blocks and appends the engine's mix (the signal after the
// effects, before the output stage) of each.
void renderMix(qm::Engine& e, int blocks, Mix& mix)
{
    std::vector<float> l(kBlock), r(kBlock);
    const qm::EngineProbe probe(e);
    e.setSilenceSkipping(false); // a skipped span leaves the mix unwritten
    for (int b = 0; b < blocks; ++b)
    {
        e.renderBlock(l.data(), r.data(), kBlock, 120.0);
        mix.left.insert(mix.left.end(), probe.mix(0), probe.mix(0) + kBlock);
        mix.right.insert(mix.right.end(), probe.mix(1), probe.mix(1) + kBlock);
    }
}

// A note, then a second note while the reverb is off, then the reverb on
// again: the engine's output must be a reverb fed only while it was on.
TEST(EffectSwitching, ReverbOffKeepsItsStateAndResumesFromIt)
{
    constexpr int kOn = 40;
    constexpr int kOff = 30;
    constexpr int kAgain = 40;

    auto play = [](bool reverbOnInTheMiddle, Mix& mix) {
        qm::Engine e;
        e.prepare(44100.0, kBlock);
        setParam(e, param::rvmix, 60.0f);
        setParam(e, param::rvon, 1.0f);
        e.noteOn(57, 110);
        renderMix(e, kOn, mix);
        e.noteOff(57);
        setParam(e, param::rvon, reverbOnInTheMiddle ? 1.0f : 0.0f);
        e.noteOn(64, 90);
        renderMix(e, kOff, mix);
        e.noteOff(64);
        setParam(e, param::rvon, 1.0f);
        renderMix(e, kAgain, mix);
    };

    // The dry voices alone, from an engine without effects.
    Mix dry;
    {
        qm::Engine e;
        e.prepare(44100.0, kBlock);
        e.noteOn(57, 110);
        renderMix(e, kOn, dry);
        e.noteOff(57);
        e.noteOn(64, 90);
        renderMix(e, kOff, dry);
        e.noteOff(64);
        renderMix(e, kAgain, dry);
    }

    // The expected result: a reverb of its own, fed the dry mix of the "on"
    // stretches and skipped during the "off" one (which passes dry).
    Mix expected = dry;
    qm::Reverb reverb;
    reverb.prepare(44100.0);
    qm::ReverbSettings settings;
    settings.mix = 60.0f;
    const int offStart = kOn * kBlock;
    const int offEnd = (kOn + kOff) * kBlock;
    const int end = static_cast<int>(dry.left.size());
    for (int at = 0; at < end; at += kBlock)
        if (at < offStart || at >= offEnd)
            reverb.process(expected.left.data() + at, expected.right.data() + at, kBlock, settings);

    Mix switched;
    play(false, switched);
    ASSERT_EQ(switched.left.size(), expected.left.size());
    EXPECT_EQ(switched.left, expected.left);
    EXPECT_EQ(switched.right, expected.right);

    // Had the reverb run all along, the tail after switching on would differ.
    Mix continuous;
    play(true, continuous);
    EXPECT_NE(std::vector<int32_t>(continuous.left.begin() + offEnd, continuous.left.end()),
              std::vector<int32_t>(switched.left.begin() + offEnd, switched.left.end()));
}

} // namespace

} // namespace qm::test
