// Behaviour that all three effects share: a zero mix is transparent, state
// survives between calls (and across a stretch of not being called), prepare
// clears everything, block size does not matter, and process never allocates.
#include "effects/Chorus.h"
#include "effects/Delay.h"
#include "effects/Reverb.h"
#include "tests/effects/EffectTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

using qmtest::Params;
using qmtest::Stereo;
namespace param = qm::param;

struct ChorusUnderTest
{
    qm::Chorus fx;
    static constexpr int mixSlot = param::chmix;
    void prepare(double rate) { fx.prepare(rate); }
    void run(Stereo& s, int from, int n, const Params& p)
    {
        fx.process(s.left.data() + from, s.right.data() + from, n, p.data());
    }
    // Settings that use every part of the effect.
    static std::vector<Params> settings()
    {
        std::vector<Params> list;
        for (int mode = 0; mode < 4; ++mode)
        {
            Params p = qmtest::defaultParams();
            p[param::chmode] = static_cast<float>(mode);
            p[param::chdepth] = 80.0f;
            p[param::chrate] = 90.0f;
            list.push_back(p);
        }
        return list;
    }
};

struct DelayUnderTest
{
    qm::Delay fx;
    static constexpr int mixSlot = param::dlmix;
    double tempo = 132.0;
    void prepare(double rate) { fx.prepare(rate); }
    void run(Stereo& s, int from, int n, const Params& p)
    {
        fx.process(s.left.data() + from, s.right.data() + from, n, p.data(), tempo);
    }
    static std::vector<Params> settings()
    {
        std::vector<Params> list;
        for (int ping = 0; ping < 2; ++ping)
            for (int sync = 0; sync < 2; ++sync)
            {
                Params p = qmtest::defaultParams();
                p[param::dlping] = static_cast<float>(ping);
                p[param::dlsync] = static_cast<float>(sync);
                p[param::dldiv] = 2.0f;  // 1/16
                p[param::dltime] = 40.0f; // short, so the tests see several echoes
                p[param::dlfeed] = 80.0f;
                p[param::dltone] = 20.0f;
                list.push_back(p);
            }
        return list;
    }
};

struct ReverbUnderTest
{
    qm::Reverb fx;
    static constexpr int mixSlot = param::rvmix;
    void prepare(double rate) { fx.prepare(rate); }
    void run(Stereo& s, int from, int n, const Params& p)
    {
        fx.process(s.left.data() + from, s.right.data() + from, n, p.data());
    }
    static std::vector<Params> settings()
    {
        Params a = qmtest::defaultParams();
        a[param::rvsize] = 90.0f;
        a[param::rvpre] = 15.0f;
        a[param::rvwidth] = 40.0f;
        Params b = qmtest::defaultParams();
        b[param::rvpre] = 0.0f;
        b[param::rvdamp] = 0.0f;
        return { a, b };
    }
};

template <typename T>
class EffectCommon : public ::testing::Test
{
};

using EffectTypes = ::testing::Types<ChorusUnderTest, DelayUnderTest, ReverbUnderTest>;

class EffectNames
{
public:
    template <typename T>
    static std::string GetName(int)
    {
        if (std::is_same_v<T, ChorusUnderTest>) return "Chorus";
        if (std::is_same_v<T, DelayUnderTest>) return "Delay";
        return "Reverb";
    }
};

TYPED_TEST_SUITE(EffectCommon, EffectTypes, EffectNames);

constexpr int kLength = 20000;

// Runs the whole signal through a freshly prepared effect in blocks of the
// given size.
template <typename T>
Stereo render(const Stereo& input, const Params& p, int blockSize, double rate = 44100.0)
{
    T effect;
    effect.prepare(rate);
    Stereo s = input;
    for (int at = 0; at < s.size(); at += blockSize)
        effect.run(s, at, std::min(blockSize, s.size() - at), p);
    return s;
}

TYPED_TEST(EffectCommon, ZeroMixLeavesTheSignalUnchanged)
{
    const Stereo input = qmtest::noise(kLength, 7);
    for (Params p : TypeParam::settings())
    {
        p[TypeParam::mixSlot] = 0.0f;
        const Stereo out = render<TypeParam>(input, p, 512);
        EXPECT_EQ(out.left, input.left);
        EXPECT_EQ(out.right, input.right);
    }
}

TYPED_TEST(EffectCommon, ResultDoesNotDependOnBlockSize)
{
    const Stereo input = qmtest::noise(kLength, 11);
    for (const Params& p : TypeParam::settings())
    {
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

// Switching an effect off means the engine stops calling it; when it is on
// again it must continue exactly where it stopped, with its old contents.
TYPED_TEST(EffectCommon, ResumesItsStateAfterNotBeingCalled)
{
    const Stereo first = qmtest::noise(kLength, 3);
    const Stereo second = qmtest::noise(kLength, 4, qmtest::fullScale / 8);
    for (const Params& p : TypeParam::settings())
    {
        TypeParam continuous;
        continuous.prepare(44100.0);
        Stereo a1 = first;
        Stereo a2 = second;
        continuous.run(a1, 0, kLength, p);
        continuous.run(a2, 0, kLength, p);

        // Same input, but with a pause (other parameter values pass by while
        // the effect is off; nothing is processed in between).
        TypeParam resumed;
        resumed.prepare(44100.0);
        Stereo b1 = first;
        Stereo b2 = second;
        resumed.run(b1, 0, kLength, p);
        Stereo nothing(0);
        resumed.run(nothing, 0, 0, qmtest::defaultParams());
        resumed.run(b2, 0, kLength, p);
        EXPECT_EQ(b2.left, a2.left);
        EXPECT_EQ(b2.right, a2.right);

        // And the continuation really carries the earlier signal.
        TypeParam fresh;
        fresh.prepare(44100.0);
        Stereo c2 = second;
        fresh.run(c2, 0, kLength, p);
        EXPECT_NE(c2.left, a2.left);
        EXPECT_NE(c2.right, a2.right);
    }
}

TYPED_TEST(EffectCommon, PrepareClearsAllState)
{
    const Stereo used = qmtest::noise(kLength, 21);
    const Stereo input = qmtest::noise(kLength, 22);
    for (const Params& p : TypeParam::settings())
    {
        TypeParam reused;
        reused.prepare(48000.0);
        Stereo warmUp = used;
        reused.run(warmUp, 0, kLength - 123, p); // leave indices and phases mid-way
        reused.prepare(44100.0);
        Stereo a = input;
        reused.run(a, 0, kLength, p);

        const Stereo b = render<TypeParam>(input, p, kLength);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.right, b.right);
    }
}

TYPED_TEST(EffectCommon, ProcessDoesNotAllocate)
{
    TypeParam effect;
    effect.prepare(96000.0);
    Stereo s = qmtest::noise(4096, 5);
    const std::vector<Params> settings = TypeParam::settings();

    qmtest::ScopedAllocationCounter counter;
    for (const Params& p : settings)
        for (int at = 0; at < s.size(); at += 512)
            effect.run(s, at, 512, p);
    EXPECT_EQ(counter.count(), 0);
}

} // namespace
