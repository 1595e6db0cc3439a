// Behaviour that all three effects share: a zero mix is transparent, prepare
// clears everything, block size does not matter, and process never allocates.
// (That an effect switched off keeps its state is checked through the engine.)
#include "effects/Chorus.h"
#include "effects/Delay.h"
#include "effects/Reverb.h"
#include "tests/effects/EffectTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

using qm::test::Stereo;

// Each adapter gives its effect the same prepare and four-argument process, plus a list of
// settings. That way the typed tests below can run all three effects alike.
struct ChorusUnderTest
{
    using Settings = qm::ChorusSettings;
    qm::Chorus fx;
    void prepare(double rate) { fx.prepare(rate); }
    void process(int32_t* left, int32_t* right, int n, const Settings& settings)
    {
        fx.process(left, right, n, settings);
    }
    // Settings that use every part of the effect.
    static std::vector<Settings> settings()
    {
        std::vector<Settings> list;
        for (int mode = 0; mode < 4; ++mode)
        {
            Settings c;
            c.mode = static_cast<qm::ChorusMode>(mode);
            c.depth = 80.0f;
            c.rate = 90.0f;
            list.push_back(c);
        }
        return list;
    }
};

struct DelayUnderTest
{
    using Settings = qm::DelaySettings;
    qm::Delay fx;
    // Delay::process also takes a tempo, which the shared interface has no slot for, so the tempo
    // is fixed here. At 132 bpm the synced sixteenth is 60 / 132 / 4 = 0.114 s, about 5011 samples
    // at 44.1 kHz.
    double tempo = 132.0;
    void prepare(double rate) { fx.prepare(rate); }
    void process(int32_t* left, int32_t* right, int n, const Settings& settings)
    {
        fx.process(left, right, n, settings, tempo);
    }
    static std::vector<Settings> settings()
    {
        std::vector<Settings> list;
        // All four combinations of ping-pong and sync.
        for (bool ping : { false, true })
            for (bool sync : { false, true })
            {
                Settings d;
                d.pingPong = ping;
                d.sync = sync;
                d.division = 2; // 1/16
                d.time = 40.0f; // short, so the tests see several echoes
                d.feedback = 80.0f;
                d.tone = 20.0f;
                list.push_back(d);
            }
        return list;
    }
};

struct ReverbUnderTest
{
    using Settings = qm::ReverbSettings;
    qm::Reverb fx;
    void prepare(double rate) { fx.prepare(rate); }
    void process(int32_t* left, int32_t* right, int n, const Settings& settings)
    {
        fx.process(left, right, n, settings);
    }
    static std::vector<Settings> settings()
    {
        // a and b leave the remaining fields at the qm::ReverbSettings defaults.
        Settings a;
        a.size = 90.0f;
        a.preDelay = 15.0f;
        a.width = 40.0f;
        Settings b;
        b.preDelay = 0.0f;
        b.damp = 0.0f;
        return { a, b };
    }
};

template <typename T> class EffectCommon : public ::testing::Test
{};

using EffectTypes = ::testing::Types<ChorusUnderTest, DelayUnderTest, ReverbUnderTest>;

// Name generator for TYPED_TEST_SUITE, so results show the effect's name rather than a type index.
class EffectNames
{
public:
    template <typename T> static std::string GetName(int)
    {
        if (std::is_same_v<T, ChorusUnderTest>)
            return "Chorus";
        if (std::is_same_v<T, DelayUnderTest>)
            return "Delay";
        return "Reverb";
    }
};

TYPED_TEST_SUITE(EffectCommon, EffectTypes, EffectNames);

// About 0.45 s at 44.1 kHz, long enough for several echoes with the delay settings above.
constexpr int kLength = 20000;

// Runs the whole signal through a freshly prepared effect in blocks of the
// given size.
template <typename T>
Stereo render(const Stereo& input, const typename T::Settings& p, int blockSize, double rate = 44100.0)
{
    T effect;
    effect.prepare(rate);
    Stereo s = input;
    qm::test::runInBlocks(s, 0, s.size(), blockSize,
                          [&](int32_t* l, int32_t* r, int n) { effect.process(l, r, n, p); });
    return s;
}

TYPED_TEST(EffectCommon, ZeroMixLeavesTheSignalUnchanged)
{
    const Stereo input = qm::test::noise(kLength, 7);
    // p is a copy, so forcing its mix to 0 leaves the listed settings unchanged; the output must
    // be bit-identical to the input.
    for (auto p : TypeParam::settings())
    {
        p.mix = 0.0f;
        const Stereo out = render<TypeParam>(input, p, 512);
        EXPECT_EQ(out.left, input.left);
        EXPECT_EQ(out.right, input.right);
    }
}

TYPED_TEST(EffectCommon, ResultDoesNotDependOnBlockSize)
{
    const Stereo input = qm::test::noise(kLength, 11);
    for (const auto& p : TypeParam::settings())
    {
        // The reference is rendered in one block of kLength. The ASSERT_NE makes sure the effect
        // really changed the signal; without it, equal outputs would prove nothing. Blocks of 7
        // and 512 do not divide kLength, so a short last block is covered too.
        const Stereo whole = render<TypeParam>(input, p, kLength);
        ASSERT_NE(whole.left, input.left);
        for (int block : { 1, 7, 32, 512 })
        {
            const Stereo split = render<TypeParam>(input, p, block);
            EXPECT_EQ(split.left, whole.left) << "block size " << block;
            EXPECT_EQ(split.right, whole.right) << "block size " << block;
        }
    }
}

TYPED_TEST(EffectCommon, PrepareClearsAllState)
{
    const Stereo used = qm::test::noise(kLength, 21);
    const Stereo input = qm::test::noise(kLength, 22);
    for (const auto& p : TypeParam::settings())
    {
        TypeParam reused;
        reused.prepare(48000.0);
        Stereo warmUp = used;
        // Runs at another rate and stops kLength - 123 samples in, leaving state mid-way when
        // prepare at 44.1 kHz must reset it. The result must match an effect built fresh.
        reused.process(warmUp.left.data(), warmUp.right.data(), kLength - 123, p); // leave indices and phases mid-way
        reused.prepare(44100.0);
        Stereo a = input;
        reused.process(a.left.data(), a.right.data(), kLength, p);

        const Stereo b = render<TypeParam>(input, p, kLength);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.right, b.right);
    }
}

TYPED_TEST(EffectCommon, ProcessDoesNotAllocate)
{
    TypeParam effect;
    effect.prepare(96000.0);
    Stereo s = qm::test::noise(4096, 5);
    // The settings list is built before the counter starts, because filling the vector allocates.
    // Only the process calls inside the counter's scope are counted, at 96 kHz, the highest rate
    // used.
    const auto settings = TypeParam::settings();

    qm::test::ScopedAllocationCounter counter;
    for (const auto& p : settings)
        qm::test::runInBlocks(s, 0, s.size(), 512, [&](int32_t* l, int32_t* r, int n) { effect.process(l, r, n, p); });
    EXPECT_EQ(counter.count(), 0);
}

} // namespace

} // namespace qm::test
