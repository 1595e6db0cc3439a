// Spans of silence are skipped (zeros out, positions moved on) once no voice
// sounds and every effect tail has settled. The output must be the very same
// as the full render's: a sound, its tails dying out, a long pause and notes
// again, compared bit for bit with an engine that never skips.
#include "engine/Engine.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace qm::test {

namespace {

namespace param = qm::param;
using Settings = std::initializer_list<std::pair<int, float>>;

struct SkipCase
{
    const char* name;
    double rate;
    std::vector<std::pair<int, float>> settings;
    std::vector<std::pair<int, float>> changesInThePause; // set halfway through the silence
    // The delay's tone filters round down and can come to rest on a constant
    // of -1 in its lines; the reverb after it turns that constant into a
    // never-ending cycle of tiny values, so that pair may never settle (in
    // this performance it does not).
    bool settles = true;
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

struct Performance
{
    std::vector<float> left, right;
    uint64_t skippedSpans = 0;
    uint32_t lfoPhase = 0;
    uint32_t driftClock = 0;
};

constexpr double kPauseSeconds = 20.0; // past the longest tail: the delay line at high feedback

// Two notes and their tails, a long pause, a third note and its tail. Blocks
// of 200 samples make partial chunks.
Performance perform(const SkipCase& c, bool skip)
{
    qm::Engine e;
    e.setSilenceSkipping(skip);
    for (const auto& [slot, value] : c.settings)
        e.params[slot] = value;
    e.prepare(c.rate, 512);

    Performance p;
    auto play = [&](double seconds) {
        const auto r = qm::test::render(e, static_cast<int>(seconds * c.rate), 200);
        p.left.insert(p.left.end(), r.left.begin(), r.left.end());
        p.right.insert(p.right.end(), r.right.begin(), r.right.end());
    };
    e.noteOn(60, 100);
    e.noteOn(67, 90);
    play(0.5);
    e.noteOff(60);
    e.noteOff(67);
    play(kPauseSeconds / 2);
    for (const auto& [slot, value] : c.changesInThePause)
        e.params[slot] = value;
    play(kPauseSeconds / 2);
    e.noteOn(64, 110);
    play(0.7);
    e.noteOff(64);
    play(3.0);

    const qm::EngineProbe probe(e);
    p.skippedSpans = probe.skippedSpans();
    p.lfoPhase = probe.lfoPhase();
    p.driftClock = probe.driftClock();
    return p;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

class SilenceSkipping : public ::testing::TestWithParam<SkipCase>
{};

TEST_P(SilenceSkipping, GivesTheFullRenderBitForBit)
{
    const Performance full = perform(GetParam(), false);
    const Performance skipped = perform(GetParam(), true);
    EXPECT_EQ(full.skippedSpans, 0u);
    if (GetParam().settles)
    {
        EXPECT_GT(skipped.skippedSpans, 0u) << "the pause was never skipped";
    }
    EXPECT_TRUE(sameBits(full.left, skipped.left));
    EXPECT_TRUE(sameBits(full.right, skipped.right));
    EXPECT_EQ(full.lfoPhase, skipped.lfoPhase);
    EXPECT_EQ(full.driftClock, skipped.driftClock);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SilenceSkipping,
    ::testing::Values(
        SkipCase { "Dry", 44100.0, {}, {} },
        SkipCase { "DryWithoutOversampling", 96000.0, { { param::drift, 60.0f } }, {} },
        SkipCase { "ChorusEnsemble", 44100.0, { { param::chon, 1 }, { param::chmode, 3 } }, { { param::chrate, 90 } } },
        SkipCase { "DelayPingPong", 48000.0, { { param::dlon, 1 } }, { { param::dltime, 1200 } } },
        SkipCase { "DelayStraightLongFeedback",
                   44100.0,
                   { { param::dlon, 1 }, { param::dlping, 0 }, { param::dlfeed, 70 }, { param::dltone, 100 } },
                   { { param::dlmix, 80 } } },
        SkipCase { "ReverbLarge", 44100.0, { { param::rvon, 1 }, { param::rvsize, 100 }, { param::rvmix, 60 } }, {} },
        SkipCase { "ChorusReverbLfoAndDrift",
                   44100.0,
                   { { param::chon, 1 },
                     { param::rvon, 1 },
                     { param::drift, 80 },
                     { param::lfosync, 1 },
                     { param::lforate, 50 } },
                   { { param::rvpre, 150 }, { param::chmode, 2 } } },
        SkipCase { "AllEffects",
                   44100.0,
                   { { param::chon, 1 }, { param::dlon, 1 }, { param::rvon, 1 } },
                   { { param::dlsync, 1 } },
                   false },
        SkipCase { "Arpeggiator", 44100.0, { { param::arpon, 1 }, { param::dlon, 1 } }, {} },
        SkipCase { "MonoGlide", 44100.0, { { param::keymode, 3 }, { param::glide, 40 } }, {} }),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace qm::test
