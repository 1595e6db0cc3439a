// When the arpeggiator starts and releases its notes.
#include "tests/engine/frame/ArpeggiatorTestHelpers.h"

#include "params/ParamDefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm::test {

namespace {

using arptest::ArpRig;
using arptest::NoteEvent;

// Division index of the sixteenth, fourth in the list of divisions in
// SyncedDivisionsFollowTheTempo. At 120 BPM one step is 0.25 × 0.5 s × 44100 = 5512.5 samples.
constexpr int kSixteenth = 3;

// Start of every note and the release that followed it.
struct Gate
{
    long start;
    // This is -1 when no release of the key followed the start.
    long release;
};

// Pairs each start, in event order, with the first later release of its key. If a key starts twice
// before one release, both starts get that same release.
std::vector<Gate> gates(const std::vector<NoteEvent>& events)
{
    std::vector<Gate> result;
    for (size_t i = 0; i < events.size(); ++i)
    {
        if (!events[i].start)
            continue;
        long release = -1;
        for (size_t j = i + 1; j < events.size() && release < 0; ++j)
            if (!events[j].start && events[j].key == events[i].key)
                release = events[j].sample;
        result.push_back({ events[i].sample, release });
    }
    return result;
}

// Events carry their chunk's start, so a step of 5512.5 / 32 ≈ 172.3 chunks shows up as intervals
// of 172 or 173 whole chunks. The 201 starts give 200 intervals to average over.
TEST(ArpeggiatorTiming, SixteenthsAt120BpmStepEvery5512AndAHalfSamples)
{
    ArpRig rig;
    rig.settings.sync = true;
    rig.settings.division = kSixteenth;
    rig.keyOn(60);
    rig.keyOn(64);
    rig.runSteps(201);

    const auto starts = rig.sink.startTimes();
    ASSERT_EQ(starts.size(), 201u);
    EXPECT_EQ(starts[0], 0);
    for (size_t i = 1; i < starts.size(); ++i)
    {
        const long interval = starts[i] - starts[i - 1];
        EXPECT_TRUE(interval == 172 * 32 || interval == 173 * 32) << "step " << i << ": " << interval;
    }
    // Chunks quantise each step; on average a step is 5512.5 samples.
    EXPECT_NEAR((starts.back() - starts.front()) / 200.0, 5512.5, 32.0 / 200);
}

// 2756.25 is half of the 5512.5-sample step, allowed one chunk of error. The last note stays out
// of the loop because its release may not have come yet.
TEST(ArpeggiatorTiming, EachNoteSoundsForTheFirstHalfOfItsStep)
{
    ArpRig rig;
    rig.settings.sync = true;
    rig.settings.division = kSixteenth;
    rig.keyOn(60);
    rig.keyOn(64);
    rig.runSteps(41);

    const auto g = gates(rig.sink.events);
    ASSERT_EQ(g.size(), 41u);
    for (size_t i = 0; i + 1 < g.size(); ++i)
    {
        EXPECT_NEAR(g[i].release - g[i].start, 2756.25, 32.0) << "note " << i;
        EXPECT_LT(g[i].release, g[i + 1].start); // never two arpeggio notes at once
    }
}

// The expected step is quarters × 60 / tempo × 44100; for 1/4 at 90 BPM that is 29400 samples.
// Over 40 steps, one chunk of quantisation leaves less than a sample of average error.
TEST(ArpeggiatorTiming, SyncedDivisionsFollowTheTempo)
{
    // Quarter notes per step for 1/4, 1/8, 1/8T, 1/16, 1/16T, 1/32, 1/4T, 1/8.
    const double quarters[] = { 1.0, 0.5, 1.0 / 3, 0.25, 1.0 / 6, 0.125, 2.0 / 3, 0.75 };
    for (int division = 0; division < 8; ++division)
    {
        ArpRig rig;
        rig.settings.sync = true;
        rig.settings.division = division;
        rig.tempo = 90.0;
        rig.keyOn(60);
        rig.runSteps(41);
        const auto starts = rig.sink.startTimes();
        const double expected = quarters[division] * 60.0 / 90.0 * ArpRig::kRate;
        EXPECT_NEAR((starts.back() - starts.front()) / 40.0, expected, 32.0 / 40) << "division " << division;
    }
}

// Index -1 reads the first entry and 8 reads the last, so indices are limited to 0–7.
TEST(ArpeggiatorTiming, DivisionOutsideTheTableIsLimited)
{
    EXPECT_DOUBLE_EQ(qm::arpQuarterNotesPerStep(-1), 1.0);
    EXPECT_DOUBLE_EQ(qm::arpQuarterNotesPerStep(8), 0.75);
}

// Free rates map to index floor(4 × rate + 0.5), so 16 gives 64. The step rate is 2^(index/24),
// and 2^(64/24) ≈ 6.35 steps per second.
TEST(ArpeggiatorTiming, FreeRate16IsAbout6Point35StepsPerSecond)
{
    EXPECT_EQ(qm::arpRateIndex(16.0f), 64);
    ArpRig rig;
    rig.settings.rate = 16.0f;
    rig.keyOn(60);
    rig.runSteps(101);
    const auto starts = rig.sink.startTimes();
    const double stepsPerSecond = 100.0 / ((starts.back() - starts.front()) / ArpRig::kRate);
    EXPECT_NEAR(stepsPerSecond, std::exp2(64.0 / 24.0), 0.01);
    EXPECT_NEAR(stepsPerSecond, 6.35, 0.005);
}

// Index 124 is the ceiling, reached at 31 and held above it; negative rates stop at 0.
TEST(ArpeggiatorTiming, FreeRateIndexRoundsAndIsLimited)
{
    EXPECT_EQ(qm::arpRateIndex(0.0f), 0);
    EXPECT_EQ(qm::arpRateIndex(0.125f), 1); // 4 * 0.125 + 0.5 = 1.0
    EXPECT_EQ(qm::arpRateIndex(0.124f), 0);
    EXPECT_EQ(qm::arpRateIndex(31.0f), 124); // about 35.9 steps per second
    EXPECT_EQ(qm::arpRateIndex(40.0f), 124);
    EXPECT_EQ(qm::arpRateIndex(-3.0f), 0);
}

// At index 0 a step takes a full second. At 124 a step is only about 1228 samples, some 38 chunks,
// so the tolerance is relative.
TEST(ArpeggiatorTiming, SlowestAndFastestFreeRates)
{
    for (float rate : { 0.0f, 31.0f })
    {
        ArpRig rig;
        rig.settings.rate = rate;
        rig.keyOn(60);
        rig.runSteps(21);
        const auto starts = rig.sink.startTimes();
        const double stepsPerSecond = 20.0 / ((starts.back() - starts.front()) / ArpRig::kRate);
        EXPECT_NEAR(stepsPerSecond, std::exp2(qm::arpRateIndex(rate) / 24.0), 0.05 * stepsPerSecond);
    }
}

// No event is sent while no key is held. The first step fires in the first chunk after keyOn,
// stamped at 5 × 32 = 160.
TEST(ArpeggiatorTiming, FirstNoteOfAFreshPatternSoundsAtTheNextChunk)
{
    ArpRig rig;
    for (int i = 0; i < 5; ++i)
        rig.chunk();
    EXPECT_TRUE(rig.sink.events.empty());
    rig.keyOn(60);
    rig.chunk();
    ASSERT_EQ(rig.sink.events.size(), 1u);
    EXPECT_EQ(rig.sink.events[0].sample, 5 * 32);
}

TEST(ArpeggiatorTiming, PhaseStandsStillWhileNoKeyIsHeld)
{
    ArpRig rig;
    rig.keyOn(60);
    rig.runSteps(1);
    rig.chunk();
    rig.keyOff(60);
    const double phase = rig.arp.getPhase();
    for (int i = 0; i < 100; ++i)
        rig.chunk();
    EXPECT_DOUBLE_EQ(rig.arp.getPhase(), phase);
    EXPECT_TRUE(rig.arp.getWasOn());
}

// A 1/32 step at 20000 BPM is about 16.5 samples. The seven events must be one start followed by
// release-and-start pairs, each release stamped in the same chunk as the next start.
TEST(ArpeggiatorTiming, StepsShorterThanHalfAChunkReleaseBeforeTheNextStart)
{
    ArpRig rig;
    rig.settings.sync = true;
    rig.settings.division = 5; // 1/32
    rig.tempo = 20000.0;       // more than one step per chunk
    rig.keyOn(60);
    rig.keyOn(64);
    for (int i = 0; i < 4; ++i)
        rig.chunk();
    const auto& e = rig.sink.events;
    ASSERT_EQ(e.size(), 7u);
    EXPECT_TRUE(e[0].start);
    for (size_t i = 1; i < e.size(); i += 2)
    {
        EXPECT_FALSE(e[i].start);
        EXPECT_EQ(e[i].key, e[i - 1].key);
        EXPECT_TRUE(e[i + 1].start);
        EXPECT_EQ(e[i].sample, e[i + 1].sample);
    }
}

// The phase advances by sample count, not by call count: one 32-sample chunk and 6 + 26 agree to
// 1e-12.
TEST(ArpeggiatorTiming, ShortChunksAdvanceByTheirLength)
{
    ArpRig whole, pieces;
    for (ArpRig* rig : { &whole, &pieces })
    {
        rig->settings.sync = true;
        rig->keyOn(60);
        rig->chunk(); // the first note
    }
    whole.chunk(32);
    pieces.chunk(6);
    pieces.chunk(26);
    EXPECT_NEAR(whole.arp.getPhase(), pieces.arp.getPhase(), 1e-12);
}

// 0.5 reads as on while 0.49 reads as sync off, and mode 2.9 reads as upDown.
TEST(ArpeggiatorTiming, SettingsComeFromTheParameterSlots)
{
    float params[qm::kNumParams] = {};
    params[qm::param::arpon] = 0.5f;
    params[qm::param::arpmode] = 2.9f;
    params[qm::param::arprate] = 12.25f;
    params[qm::param::arpsync] = 0.49f;
    params[qm::param::arpdiv] = 6.0f;
    params[qm::param::arprange] = 3.0f;
    const auto s = qm::ArpSettings::fromParams(params);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.mode, qm::ArpMode::upDown);
    EXPECT_FLOAT_EQ(s.rate, 12.25f);
    EXPECT_FALSE(s.sync);
    EXPECT_EQ(s.division, 6);
    EXPECT_EQ(s.range, 3);
}

} // namespace

} // namespace qm::test
