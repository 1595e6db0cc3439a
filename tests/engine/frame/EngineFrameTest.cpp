/*
 * Checks the engine's frame-level plumbing, mostly through EngineProbe, which reads state the
 * engine does not expose. prepare derives the oversampling factor, internal rate and mix capacity
 * from the host rate and block size. renderBlock then walks each span in 32-sample control chunks
 * whose position carries over between calls, and steps the LFO once at each chunk start.
 * Controller inputs are clamped and scaled to ±32767, and parameter slots hold their defaults
 * before prepare. A wave set that no longer matches the parameters is requested for rebuild and
 * replaced by a worker thread, while rendering and switching effects on must not allocate.
 */
#include "engine/Engine.h"
#include "engine/voice/ChunkWalk.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>
#include <vector>

namespace qm::test {

namespace {

// One row: the host rate and block size given to prepare, then the oversampling factor, internal
// rate and mix capacity expected afterwards.
struct PrepareCase
{
    double rate;
    int maxBlock;
    int oversampling;
    int internalRate;
    int mixCapacity;
};

// Names each case in test output by its rate and block size.
void PrintTo(const PrepareCase& c, std::ostream* os) { *os << c.rate << " Hz, block " << c.maxBlock; }

class EnginePrepare : public ::testing::TestWithParam<PrepareCase>
{};

TEST_P(EnginePrepare, SetsRatesAndBuffers)
{
    const auto& c = GetParam();
    qm::Engine engine;
    engine.prepare(c.rate, c.maxBlock);
    EXPECT_EQ(qm::EngineProbe(engine).oversampling(), c.oversampling);
    EXPECT_EQ(qm::EngineProbe(engine).internalRate(), c.internalRate);
    EXPECT_EQ(qm::EngineProbe(engine).mixCapacity(), c.mixCapacity);
}

// Rates below 80000 Hz are doubled, and rates from 80000 up run as given; 0 and 1000 Hz both fall
// back to 44100 × 2. In every row the capacity is the block rounded up to whole 32-sample chunks,
// plus one more chunk: 512 → 544, 64 → 96, 7 → 64.
INSTANTIATE_TEST_SUITE_P(
    Rates, EnginePrepare,
    ::testing::Values(PrepareCase { 48000.0, 512, 2, 96000, 544 }, PrepareCase { 96000.0, 64, 1, 96000, 96 },
                      PrepareCase { 0.0, 512, 2, 88200, 544 }, // unusable rate: 44100 Hz
                      PrepareCase { 1000.0, 512, 2, 88200, 544 }, PrepareCase { 79999.0, 512, 2, 159998, 544 },
                      PrepareCase { 80000.0, 512, 1, 80000, 544 },
                      PrepareCase { 22050.0, 7, 2, 44100, 64 })); // blocks below 32 still fit a chunk

// position is the offset inside the current 32-sample chunk and is kept across calls. The callback
// gets each piece's offset in the span, its length, and whether the piece begins a chunk. A span
// of 70 from position 0 splits as 32 + 32 + 6, leaving position 6.
TEST(EngineFrame, ChunksRunOnFromOneSpanIntoTheNext)
{
    using Piece = std::tuple<int, int, bool>;
    std::vector<Piece> pieces;
    auto note = [&](int offset, int count, bool chunkStart) { pieces.emplace_back(offset, count, chunkStart); };
    int position = 0;
    qm::forEachControlChunk(70, position, note);
    EXPECT_EQ(pieces, (std::vector<Piece> { { 0, 32, true }, { 32, 32, true }, { 64, 6, true } }));
    EXPECT_EQ(position, 6);

    pieces.clear();
    qm::forEachControlChunk(30, position, note); // the chunk's last 26, then 4 of the next
    EXPECT_EQ(pieces, (std::vector<Piece> { { 0, 26, false }, { 26, 4, true } }));
    EXPECT_EQ(position, 4);

    pieces.clear();
    qm::forEachControlChunk(0, position, note);
    EXPECT_TRUE(pieces.empty());
    EXPECT_EQ(position, 4);
}

// Each call counts one more mismatch. Starting from 16, the calls at counts 16 and 24 request a
// rebuild and the seven calls between them do not, which leaves the count at 25.
TEST(EngineFrame, StaleSetRequestsFollowAOneInEightRhythm)
{
    qm::StaleSetThrottle throttle;
    throttle.mismatchCount = 16;
    std::vector<bool> requests;
    for (int i = 0; i < 9; ++i)
        requests.push_back(throttle.shouldRequest());
    const std::vector<bool> expected { true, false, false, false, false, false, false, false, true };
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(throttle.mismatchCount, 25u);
}

// Bend input runs 0–16383 and centres on 8192. Both ends reach ±32767, so the low end never gives
// -32768, and inputs outside the range clamp to the ends.
TEST(EngineFrame, PitchBendCoversBothEnds)
{
    qm::Engine engine;
    const struct
    {
        int in;
        int32_t out;
    } cases[] = { { 0, -32767 }, { 8192, 0 }, { 16383, 32767 }, { 12288, 16385 }, { -5, -32767 }, { 20000, 32767 } };
    for (const auto& c : cases)
    {
        engine.setPitchBend(c.in);
        EXPECT_EQ(qm::EngineProbe(engine).pitchBend(), c.out) << c.in;
    }
}

// Controllers scale 0–127 to 0–32767 with the fraction dropped: 64 × 32767 / 127 = 16512.5 gives
// 16512. Values outside the range clamp.
TEST(EngineFrame, WheelAndPressureScaleToQ15)
{
    qm::Engine engine;
    const struct
    {
        int in;
        int32_t out;
    } cases[] = { { 0, 0 }, { 64, 16512 }, { 127, 32767 }, { 200, 32767 }, { -1, 0 } };
    for (const auto& c : cases)
    {
        engine.setModWheel(c.in);
        engine.setAftertouch(c.in);
        EXPECT_EQ(qm::EngineProbe(engine).modWheel(), c.out) << c.in;
        EXPECT_EQ(qm::EngineProbe(engine).aftertouch(), c.out) << c.in;
    }
}

// The slots hold the parameter defaults from construction onwards, before prepare is ever called.
TEST(EngineFrame, SlotsStartAtTheParameterDefaults)
{
    qm::Engine engine;
    EXPECT_EQ(engine.params[qm::param::model], 2.0f);
    EXPECT_EQ(engine.params[qm::param::cutoff], 40.0f);
    EXPECT_EQ(engine.params[qm::param::tune], 440.0f);
    EXPECT_EQ(engine.params[qm::param::dltime], 375.0f);
    EXPECT_EQ(qm::EngineProbe(engine).voice(0).rng, 2654435769u);
    EXPECT_EQ(qm::EngineProbe(engine).voice(1).rng, 1013904242u); // 2 * 2654435769 mod 2^32
}

// The buffers start at 1.0, so any sample the engine leaves unwritten fails the check. The lengths
// cover single samples, partial and whole chunks, and 1000 against a prepared block of 64.
TEST(EngineFrame, RendersSilenceWithoutVoicesAtAnySpanLength)
{
    qm::Engine engine;
    engine.prepare(44100.0, 64);
    // Spans longer than the prepared block are rendered in pieces.
    for (const int n : { 1, 31, 32, 33, 64, 1000 })
    {
        std::vector<float> left(static_cast<size_t>(n), 1.0f), right(static_cast<size_t>(n), 1.0f);
        engine.renderBlock(left.data(), right.data(), n, 120.0);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(left[static_cast<size_t>(i)], 0.0f);
        EXPECT_EQ(engine.getActiveVoices(), 0);
    }
}

TEST(EngineFrame, LfoAdvancesAWholeChunkAtEachChunksStart)
{
    // The LFO takes the value of each control chunk at its start, wherever
    // the render calls end: 70 samples start three chunks.
    qm::Engine engine;
    engine.prepare(44100.0, 512);
    engine.params[qm::param::lforate] = 63.0f;
    const uint32_t perSample = qm::EngineProbe(engine).tables().lfoRateTable[252];
    std::vector<float> l(70), r(70);
    engine.renderBlock(l.data(), r.data(), 70, 120.0);
    // Three chunk starts each add a whole chunk, 32 × perSample.
    EXPECT_EQ(qm::EngineProbe(engine).lfoPhase(), 96u * perSample);
    engine.renderBlock(l.data(), r.data(), 26, 120.0); // to the end of the third chunk
    // These 26 samples only finish the third chunk and start no new one, so the phase does not
    // move.
    EXPECT_EQ(qm::EngineProbe(engine).lfoPhase(), 96u * perSample);
    // Rates beyond 63 read entry 252.
    engine.params[qm::param::lforate] = 70.0f;
    engine.renderBlock(l.data(), r.data(), 1, 120.0);
    // One more sample opens the fourth chunk: 4 × 32 = 128.
    EXPECT_EQ(qm::EngineProbe(engine).lfoPhase(), 128u * perSample);
}

// A tempo of 0 is ignored, so the previous 97 BPM stays in effect.
TEST(EngineFrame, TempoKeepsTheLastPositiveValue)
{
    qm::Engine engine;
    engine.prepare(44100.0, 512);
    std::vector<float> l(32), r(32);
    engine.renderBlock(l.data(), r.data(), 32, 97.0);
    engine.renderBlock(l.data(), r.data(), 32, 0.0);
    EXPECT_EQ(qm::EngineProbe(engine).tempo(), 97.0);
}

// wt 31 lies past the 30 tables of this model and is limited to the last index, 29. The upper set
// reads table -1.
TEST(EngineFrame, PrepareBuildsMatchingWaveSets)
{
    qm::Engine engine;
    engine.params[qm::param::model] = 0.0f;
    engine.params[qm::param::wt] = 31.0f; // model "2.0" has 30 tables
    engine.prepare(44100.0, 512);
    const auto set = engine.getWaveSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->table, 29);
    EXPECT_TRUE(qm::EngineProbe(engine).waveSetMatchesParameters(set.get()));
    ASSERT_NE(engine.getUpperWaveSet(), nullptr);
    EXPECT_EQ(engine.getUpperWaveSet()->table, -1);
}

// Table 40 matches even though the legacy flag differs, while table 12 needs both legacy and bits
// to agree. User table 32 matches under model 0 although the set was built for model 2, and a null
// set never matches.
TEST(EngineFrame, MatchRulesForLegacyAndUserTables)
{
    qm::Engine engine;
    engine.params[qm::param::bits] = 1.0f;
    engine.params[qm::param::model] = 2.0f;
    engine.params[qm::param::wt] = 40.0f;
    engine.params[qm::param::legacy] = 1.0f;
    qm::WaveSet set;
    set.model = 2;
    set.bits = 1;
    set.table = 40;
    set.legacy = false;
    EXPECT_TRUE(qm::EngineProbe(engine).waveSetMatchesParameters(&set)); // extra tables ignore Legacy ROM

    set.table = 12;
    engine.params[qm::param::wt] = 12.0f;
    EXPECT_FALSE(qm::EngineProbe(engine).waveSetMatchesParameters(&set));
    set.legacy = true;
    EXPECT_TRUE(qm::EngineProbe(engine).waveSetMatchesParameters(&set));
    set.bits = 2;
    EXPECT_FALSE(qm::EngineProbe(engine).waveSetMatchesParameters(&set));

    qm::WaveSet user;
    user.model = 2;
    user.bits = 1;
    user.table = 32;
    engine.params[qm::param::wt] = 32.0f;
    engine.params[qm::param::model] = 0.0f; // any model plays the user table
    EXPECT_TRUE(qm::EngineProbe(engine).waveSetMatchesParameters(&user));
    EXPECT_FALSE(qm::EngineProbe(engine).waveSetMatchesParameters(nullptr));
}

// Writing a slot directly makes the next render see a mismatch and request exactly one rebuild.
// The test then polls for up to ten seconds for the worker to publish table 7.
TEST(EngineFrame, StaleSetIsRebuiltByTheWorker)
{
    qm::Engine engine;
    engine.prepare(44100.0, 512);
    const auto requestsBefore = qm::EngineProbe(engine).rebuildRequestCount();
    engine.params[qm::param::wt] = 7.0f; // as a host automating on the audio thread
    std::vector<float> l(64), r(64);
    engine.renderBlock(l.data(), r.data(), 64, 120.0);
    EXPECT_EQ(qm::EngineProbe(engine).rebuildRequestCount(), requestsBefore + 1);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine.getWaveSet()->table != 7 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(engine.getWaveSet()->table, 7);
}

// The first render is left outside the counter, so only the twenty renders after it are counted.
TEST(EngineFrame, RenderBlockDoesNotAllocate)
{
    qm::Engine engine;
    engine.prepare(44100.0, 512);
    std::vector<float> l(512), r(512);
    engine.renderBlock(l.data(), r.data(), 512, 120.0);
    qm::test::ScopedAllocationCounter counter;
    for (int i = 0; i < 20; ++i)
        engine.renderBlock(l.data(), r.data(), 512, 120.0);
    EXPECT_EQ(counter.count(), 0);
}

} // namespace

namespace {

// Chorus, delay and reverb are switched on one at a time, with a render after each, all inside the
// counter.
TEST(EngineFrame, SwitchingEffectsOnDoesNotAllocate)
{
    qm::Engine engine;
    engine.prepare(48000.0, 256);
    std::vector<float> l(256), r(256);
    qm::test::ScopedAllocationCounter counter;
    for (const int slot : { qm::param::chon, qm::param::dlon, qm::param::rvon })
    {
        engine.params[slot] = 1.0f;
        engine.renderBlock(l.data(), r.data(), 256, 120.0);
    }
    EXPECT_EQ(counter.count(), 0);
    // Silence in, silence out: the effects add nothing of their own.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(l[static_cast<size_t>(i)], 0.0f);
}

} // namespace

} // namespace qm::test
