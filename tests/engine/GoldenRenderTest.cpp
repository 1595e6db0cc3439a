// Short renders through the engine compared by hash, so that work on the
// render path (optimisations, refactoring) stays bit-exact.
//
// When a deliberate change alters the sound (or the wave data changes), run
//     QUENMORA_PRINT_GOLDEN=1 ./quenmora_engine_tests --gtest_filter='GoldenRender*'
// and paste the printed table over kGoldenRecords below.
#include "engine/Engine.h"
#include "tests/engine/VoiceTestSupport.h"
#include "tests/support/GoldenRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qm::test {

namespace {

namespace param = qm::param;
using qm::Engine;

struct GoldenCase
{
    const char* name;
    double rate;
    std::function<void(Engine&)> setup; // parameters, before prepare
};

// The same performance for every case: a held note, a second and third note
// over it, releases, a late note, and a release tail. Blocks of 200 samples
// make partial chunks.
std::pair<std::vector<float>, std::vector<float>> perform(Engine& e)
{
    std::vector<float> left, right;
    auto play = [&](int frames) {
        const auto r = qm::test::render(e, frames, 200);
        left.insert(left.end(), r.left.begin(), r.left.end());
        right.insert(right.end(), r.right.begin(), r.right.end());
    };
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
    auto set = [](std::initializer_list<std::pair<int, float>> values) {
        std::vector<std::pair<int, float>> list(values);
        return [list](Engine& e) {
            for (const auto& [slot, v] : list)
                e.params[slot] = v;
        };
    };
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

std::vector<float> performConcatenated(Engine& e)
{
    auto [left, right] = perform(e);
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// Records of the renders above; see the top of the file to update them.
const std::map<std::string, qm::test::GoldenRecord> kGoldenRecords = {
    { "PolyDefault",
      { 0x7428f0af756d8999ull, { -81560, 875376, -110000, -340872, -81560, 875376, -110000, -340872 } } },
    { "DualSpread",
      { 0x36c1729b0cea004eull, { -115352, 1228272, -163768, -482440, 3331280, 1365208, 1769432, -60120 } } },
    { "QuadSemitones",
      { 0x2e2c1777fe742461ull, { 1427592, -2995104, 1218040, -1529728, 2257816, -3632488, 2496224, -1201752 } } },
    { "MonoGlide", { 0xd87e5f513537d131ull, { -2480, 234304, 2280120, -1042024, -2480, 234304, 2280120, -1042024 } } },
    { "UnisonLegato",
      { 0x86e842ab055383d3ull, { 1674792, -27480, 566824, 151848, -1856880, 1110720, 35472, 349456 } } },
    { "PolySemiKey",
      { 0xa6cd3765c2d18725ull, { -81560, 2708592, 781424, 1545640, -81560, 2708592, 781424, 1545640 } } },
    { "DigitalFilter12dB",
      { 0x2429719d5c552961ull, { -24440, -119448, -96360, -113848, -24440, -119448, -96360, -113848 } } },
    { "AnalogFilterModel20",
      { 0xe559e478f0c9acbdull, { -693200, 2303208, -815872, 153968, -693200, 2303208, -815872, 153968 } } },
    { "AnalogOscillator",
      { 0xff36b5e5369c6291ull, { -3207656, 1460360, 1786728, 370896, -3207656, 1460360, 1786728, 370896 } } },
    { "AnalogTriangle",
      { 0xefa5f4f930121705ull, { 1635552, 4946296, 1151272, 668160, 1635552, 4946296, 1151272, 668160 } } },
    { "VintageOffClean",
      { 0x234f9314839e59d1ull, { -18776, 312976, 66304, -345768, -18776, 312976, 66304, -345768 } } },
    { "Vintage8Bit", { 0x6f9213e694b52be5ull, { -47832, 302216, 85704, -322736, -47832, 302216, 85704, -322736 } } },
    { "UpperWaves",
      { 0x8b4796f620341965ull, { 176976, -2578976, -3275968, 622880, 176976, -2578976, -3275968, 622880 } } },
    { "ModulationRoutes",
      { 0x906541d4e7c9af0dull, { -403704, 944360, 2861224, 162600, -403704, 944360, 2861224, 162600 } } },
    { "UserTable", { 0xf86999f6d25828d5ull, { -18664, 520664, 677264, -189120, -18664, 520664, 677264, -189120 } } },
    { "Host96k",
      { 0xe4e78056a97a91edull, { 1134256, -2466336, 956944, -481664, 1134256, -2466336, 956944, -481664 } } },
};

TEST(GoldenRender, RendersMatchTheirHashes)
{
    const bool print = std::getenv("QUENMORA_PRINT_GOLDEN") != nullptr;
    for (const auto& c : goldenCases())
    {
        Engine e;
        c.setup(e);
        e.prepare(c.rate, 512);
        e.setModWheel(c.name == std::string("ModulationRoutes") ? 90 : 0);
        e.setAftertouch(c.name == std::string("ModulationRoutes") ? 50 : 0);
        const auto audio = performConcatenated(e);
        if (print)
        {
            std::printf("%s\n", qm::test::goldenLine(c.name, qm::test::recordGolden(audio)).c_str());
            continue;
        }
        const auto expected = kGoldenRecords.find(c.name);
        ASSERT_NE(expected, kGoldenRecords.end()) << c.name << ": no record";
        EXPECT_TRUE(qm::test::matchesGolden(audio, expected->second)) << c.name;
    }
}

TEST(GoldenRender, RendersAreRepeatable)
{
    // The same case twice in one process gives the same audio: no state
    // leaks between engines and nothing depends on timing.
    const auto c = goldenCases()[8];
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

} // namespace

} // namespace qm::test
