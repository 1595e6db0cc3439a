// Short renders through the engine compared by hash, so that work on the
// render path (optimisations, refactoring) stays bit-exact.
//
// When a deliberate change alters the sound (or the wave data changes), run
//     QUENMORA_PRINT_GOLDEN=1 ./quenmora_engine_tests --gtest_filter='GoldenRender*'
// and paste the printed table over kGoldenRecords below.
#include "engine/Engine.h"
#include "engine/voice/TransientPlayer.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/GoldenRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qm::test {

namespace {

namespace param = qm::param;
using qm::Engine;

// name is also the key of the case's record in kGoldenRecords; setup only writes parameters, and
// the tests call prepare after it.
struct GoldenCase
{
    const char* name;
    double rate;
    std::function<void(Engine&)> setup; // parameters, before prepare
};

// Render calls of these lengths in turn, as a host cuts its blocks.
using BlockPattern = std::vector<int>;

// The same performance for every case: a held note, a second and third note
// over it, releases, a late note, and a release tail. Blocks of 200 samples
// make control chunks that run on from one call into the next; the notes
// fall inside chunks too.
std::pair<std::vector<float>, std::vector<float>> perform(Engine& e, const BlockPattern& blocks = { 200 })
{
    std::vector<float> left, right;
    // next counts blocks across the whole performance, so a pattern such as { 5, 300, 31 } carries
    // on across note events instead of restarting at each one.
    size_t next = 0;
    auto play = [&](int frames) {
        for (int done = 0; done < frames;)
        {
            // Each call takes the next pattern length, cut down to what is left of this stretch,
            // so every note event lands exactly at its frame. For example, blocks of { 4096 }
            // render play(3000) as one call of 3000 frames.
            const int n = std::min(blocks[next++ % blocks.size()], frames - done);
            std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
            // Every call passes a tempo of 120.
            e.renderBlock(l.data(), r.data(), n, 120.0);
            left.insert(left.end(), l.begin(), l.end());
            right.insert(right.end(), r.begin(), r.end());
            done += n;
        }
    };
    // The stretches add up to 3000 + 2000 + 3000 + 2000 + 2000 + 3000 + 6000 = 21000 frames per
    // channel for every case and every block pattern.
    e.noteOn(60, 100);
    play(3000);
    e.noteOn(64, 80);
    play(2000);
    e.noteOn(67, 127);
    play(3000);
    e.noteOff(64);
    play(2000);
    e.noteOff(60);
    play(2000);
    e.noteOn(55, 60);
    play(3000);
    e.noteOff(67);
    e.noteOff(55);
    play(6000);
    return { left, right };
}

std::vector<GoldenCase> goldenCases()
{
    // The returned setup captures a copy of the pairs, because the array behind an
    // initializer_list lasts only until the end of the full expression, while the setup is called
    // after goldenCases has returned.
    auto set = [](std::initializer_list<std::pair<int, float>> values) {
        std::vector<std::pair<int, float>> list(values);
        return [list](Engine& e) {
            for (const auto& [slot, v] : list)
                e.params[slot] = v;
        };
    };
    // The order matters: RendersAreRepeatable picks entry 8 by index, and each name must match a
    // key of kGoldenRecords.
    return {
        { "PolyDefault", 44100.0, set({}) },
        { "DualSpread", 44100.0, set({ { param::keymode, 1 }, { param::spread, 100 }, { param::semi2, 31 } }) },
        { "QuadSemitones", 44100.0,
          set({ { param::keymode, 2 },
                { param::semi2, 28 },
                { param::semi3, 31 },
                { param::semi4, 36 },
                { param::spread, 50 } }) },
        { "MonoGlide", 44100.0,
          set({ { param::keymode, 3 },
                { param::glide, 40 },
                { param::semi2, 36 },
                { param::semi5, 12 },
                { param::e2a, 20 } }) },
        { "UnisonLegato", 44100.0,
          set({ { param::keymode, 4 },
                { param::univ, 6 },
                { param::unidet, 70 },
                { param::spread, 80 },
                { param::poly, 1 },
                { param::glide, 20 } }) },
        { "PolySemiKey", 44100.0, set({ { param::semikey, 1 }, { param::semi2, 27 }, { param::semi3, 20 } }) },
        { "DigitalFilter12dB", 44100.0,
          set({ { param::anafilt, 0 },
                { param::slope, 1 },
                { param::emph, 45 },
                { param::drive, 20 },
                { param::cutoff, 30 },
                { param::e1vcf, 30 } }) },
        { "AnalogFilterModel20", 44100.0,
          set({ { param::model, 0 },
                { param::emph, 60 },
                { param::drive, 40 },
                { param::cutoff, 25 },
                { param::wt, 5 } }) },
        { "AnalogOscillator", 44100.0,
          set({ { param::aoon, 1 },
                { param::aowave, 3 },
                { param::aopwm, 60 },
                { param::aosub, 60 },
                { param::aonoise, 15 },
                { param::aohpf, 2 },
                { param::aooct, -1 },
                { param::drift, 40 } }) },
        { "AnalogTriangle", 44100.0,
          set({ { param::aoon, 1 },
                { param::aowave, 4 },
                { param::aopwms, 2 },
                { param::aosubo, 1 },
                { param::aosub, 30 },
                { param::aofine, 12 } }) },
        { "VintageOffClean", 44100.0,
          set({ { param::vintage, 0 },
                { param::bits, 2 },
                { param::e1wav, 30 },
                { param::lfowav, 40 },
                { param::lfovcf, 20 },
                { param::wt, 7 } }) },
        { "Vintage8Bit", 44100.0,
          set({ { param::vintage, 1 },
                { param::bits, 0 },
                { param::e1wav, 30 },
                { param::lfowav, 40 },
                { param::wt, 7 } }) },
        { "UpperWaves", 44100.0,
          set({ { param::model, 1 },
                { param::upper, 1 },
                { param::wavosc, 55 },
                { param::e1wav, 50 },
                { param::vintage, 0 } }) },
        { "ModulationRoutes", 44100.0,
          set({ { param::modosc, 30 },
                { param::modvcf, 50 },
                { param::atvca, 40 },
                { param::e3osc, 1 },
                { param::e3amt, 45 },
                { param::keyvca, -40 },
                { param::velvcf, 30 },
                { param::drift, 60 },
                { param::lfodel, 10 },
                { param::submode, 3 },
                { param::detune, 5 },
                { param::keywav, 30 } }) },
        { "UserTable", 44100.0, set({ { param::wt, 32 }, { param::wavosc, 30 }, { param::e1wav, 20 } }) },
        { "Host96k", 96000.0, set({ { param::emph, 30 } }) },
    };
}

std::vector<float> performConcatenated(Engine& e, const BlockPattern& blocks = { 200 })
{
    // The right channel is appended after the left, so one vector of 42000 samples, and so one
    // record, covers both channels.
    auto [left, right] = perform(e, blocks);
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Records of the renders above; see the top of the file to update them.
const std::map<std::string, qm::test::GoldenRecord> kGoldenRecords = {
    { "PolyDefault",
      { 0x04fa474cd1468aa9ull, { -82968, 868648, -284264, -421624, -82968, 868648, -284264, -421624 } } },
    { "DualSpread",
      { 0x90f1da4f696fe029ull, { -117336, 1226088, -402216, -596496, 3331872, 1363928, 1839344, -30288 } } },
    { "QuadSemitones",
      { 0x1795797fc9fab908ull, { 1423448, -2997112, 1130920, -1793112, 2255008, -3633072, 2527016, -1437112 } } },
    { "MonoGlide", { 0x2cb323b0f3432ae1ull, { -1768, 211192, 1512256, 746120, -1768, 211192, 1512256, 746120 } } },
    { "UnisonLegato",
      { 0xeae19a8db0c98e2dull, { 1672480, -875896, -528568, 12352, -1858376, 625304, -241888, -405216 } } },
    { "PolySemiKey",
      { 0xf4ca5a9c6fa47a11ull, { -82968, 2708744, 586808, 1766680, -82968, 2708744, 586808, 1766680 } } },
    { "DigitalFilter12dB",
      { 0xcdde0bfa436700e5ull, { -20856, -73384, -286416, -147424, -20856, -73384, -286416, -147424 } } },
    { "AnalogFilterModel20",
      { 0x9251a45440c1f8f1ull, { -1050552, 1099544, 353992, -201720, -1050552, 1099544, 353992, -201720 } } },
    { "AnalogOscillator",
      { 0x83e92917d6ba3d41ull, { 1216760, 217976, 1073816, 889800, 1216760, 217976, 1073816, 889800 } } },
    { "AnalogTriangle",
      { 0x4d405390c7c1d391ull, { 1635592, 4937392, 830408, 809928, 1635592, 4937392, 830408, 809928 } } },
    { "VintageOffClean",
      { 0x22fc3ebced9806d5ull, { -18832, 308816, -47672, -447448, -18832, 308816, -47672, -447448 } } },
    { "Vintage8Bit", { 0xc34dfb289b34f165ull, { -48560, 298464, -20072, -431008, -48560, 298464, -20072, -431008 } } },
    { "UpperWaves",
      { 0x1cda72ad2bbeed3dull, { 186168, -2593168, -3257528, 709232, 186168, -2593168, -3257528, 709232 } } },
    { "ModulationRoutes",
      { 0xfd4ffbe66a6056cdull, { -247560, 556280, -771080, 655136, -247560, 556280, -771080, 655136 } } },
    { "UserTable", { 0x80fb17987a87c2d9ull, { -19184, 398128, 635664, -202544, -19184, 398128, 635664, -202544 } } },
    { "Host96k",
      { 0x2d7a87bba88a88adull, { 1134360, -2475096, 883400, -522096, 1134360, -2475096, 883400, -522096 } } },
};

TEST(GoldenRender, RendersMatchTheirHashes)
{
    // The variable only needs to exist, whatever its value. In print mode each case prints its new
    // record line and is not compared.
    const bool print = std::getenv("QUENMORA_PRINT_GOLDEN") != nullptr;
    for (const auto& c : goldenCases())
    {
        Engine e;
        c.setup(e);
        e.prepare(c.rate, 512);
        // Only ModulationRoutes gets mod wheel 90 and aftertouch 50. These are set after prepare,
        // unlike the parameters.
        e.setModWheel(c.name == std::string("ModulationRoutes") ? 90 : 0);
        e.setAftertouch(c.name == std::string("ModulationRoutes") ? 50 : 0);
        const auto audio = performConcatenated(e);
        if (print)
        {
            std::printf("%s\n", qm::test::goldenLine(c.name, qm::test::recordGolden(audio)).c_str());
            continue;
        }
        const auto expected = kGoldenRecords.find(c.name);
        // A case with no record stops the whole test here, so cases after it are not checked.
        ASSERT_NE(expected, kGoldenRecords.end()) << c.name << ": no record";
        EXPECT_TRUE(qm::test::matchesGolden(audio, expected->second)) << c.name;
    }
}

TEST(GoldenRender, RendersAreRepeatable)
{
    // The same case twice in one process gives the same audio: no state
    // leaks between engines and nothing depends on timing.
    const auto c = goldenCases()[8];
    // Two engines are built and played one after the other in the same process, each from a fresh
    // Engine and the same setup.
    uint64_t hashes[2];
    for (auto& h : hashes)
    {
        Engine e;
        c.setup(e);
        e.prepare(c.rate, 512);
        h = qm::test::hashSamples(performConcatenated(e));
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

// Where the host's blocks end is not the sound's business: the same
// performance cut into blocks of any length, even one sample, gives the
// same samples. The cases add the effects and the arpeggiator, which keep
// time of their own, and a transient sample.
TEST(GoldenRender, BlockLengthsLeaveTheSoundAlone)
{
    // Adds three cases to the golden ones; these are only compared against themselves across block
    // patterns, never against stored records.
    auto cases = goldenCases();
    cases.push_back({ "EffectsAndArpeggiator", 44100.0, [](Engine& e) {
                         e.params[param::chon] = 1;
                         e.params[param::dlon] = 1;
                         e.params[param::dltime] = 37;
                         e.params[param::rvon] = 1;
                         e.params[param::arpon] = 1;
                         e.params[param::arprate] = 28;
                         e.params[param::lfovcf] = 30;
                     } });
    cases.push_back({ "EffectsAt96k", 96000.0, [](Engine& e) {
                         e.params[param::chon] = 1;
                         e.params[param::chmode] = 3;
                         e.params[param::rvon] = 1;
                         e.params[param::keymode] = 4;
                     } });
    cases.push_back({ "LoopedTransient", 44100.0, [](Engine& e) {
                         // A tone with some hiss, looped, its window moved by Env1.
                         auto t = std::make_shared<qm::Transient>();
                         t->levels[0].resize(6000);
                         uint32_t noise = 1;
                         for (size_t i = 0; i < t->levels[0].size(); ++i)
                         {
                             noise = noise * 1664525u + 1013904223u;
                             t->levels[0][i] = static_cast<int16_t>(12000.0 * std::sin(0.07 * static_cast<double>(i))
                                                                    + static_cast<int16_t>(noise >> 16) / 8);
                         }
                         // Loop points are set before buildTransientLevels, and the table is
                         // handed to the engine only once it has been built.
                         t->loopStart = 1000;
                         t->loopEnd = 5000;
                         t->loopOn = true;
                         qm::buildTransientLevels(*t);
                         e.setTransient(t);
                         e.params[param::e1wav] = 30;
                     } });
    // The patterns cover single samples, odd lengths, the 4096 maximum given to prepare below, and
    // a mixed pattern that cycles through unequal lengths.
    const BlockPattern patterns[] = { { 1 }, { 7 }, { 33 }, { 64 }, { 4096 }, { 5, 300, 31, 1, 96, 17 } };
    for (const auto& c : cases)
    {
        auto renderWith = [&](const BlockPattern& blocks) {
            Engine e;
            c.setup(e);
            // The maximum block of 4096 (512 in the other tests) lets the 4096 pattern be rendered
            // in calls of that full length.
            e.prepare(c.rate, 4096);
            return performConcatenated(e, blocks);
        };
        // Blocks of 200 serve as the reference; every other pattern must match it sample for
        // sample, not just within a tolerance.
        const auto reference = renderWith({ 200 });
        const auto loudest = std::max_element(reference.begin(), reference.end());
        // Guards against a silent case passing trivially. This checks the largest sample value,
        // not the largest magnitude.
        ASSERT_GT(*loudest, 0.05f) << c.name << " does not sound";
        for (const auto& blocks : patterns)
        {
            const auto audio = renderWith(blocks);
            ASSERT_EQ(audio.size(), reference.size());
            // The first differing position is reported; positions from 21000 on belong to the
            // right channel.
            const auto differ = std::mismatch(audio.begin(), audio.end(), reference.begin());
            EXPECT_TRUE(differ.first == audio.end())
                << c.name << " in blocks of " << blocks.front() << (blocks.size() > 1 ? " and others" : "")
                << ": sample " << (differ.first - audio.begin()) << " differs";
        }
    }
}

} // namespace

} // namespace qm::test
