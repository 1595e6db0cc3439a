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
        const auto r = qmtest::render(e, frames, 200);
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
        { "QuadSemitones", 44100.0, set({ { param::keymode, 2 }, { param::semi2, 28 }, { param::semi3, 31 },
                                           { param::semi4, 36 }, { param::spread, 50 } }) },
        { "MonoGlide", 44100.0, set({ { param::keymode, 3 }, { param::glide, 40 }, { param::semi2, 36 },
                                       { param::semi5, 12 }, { param::e2a, 20 } }) },
        { "UnisonLegato", 44100.0, set({ { param::keymode, 4 }, { param::univ, 6 }, { param::unidet, 70 },
                                          { param::spread, 80 }, { param::poly, 1 }, { param::glide, 20 } }) },
        { "PolySemiKey", 44100.0, set({ { param::semikey, 1 }, { param::semi2, 27 }, { param::semi3, 20 } }) },
        { "DigitalFilter12dB", 44100.0, set({ { param::anafilt, 0 }, { param::slope, 1 }, { param::emph, 45 },
                                               { param::drive, 20 }, { param::cutoff, 30 }, { param::e1vcf, 30 } }) },
        { "AnalogFilterModel20", 44100.0, set({ { param::model, 0 }, { param::emph, 60 }, { param::drive, 40 },
                                                 { param::cutoff, 25 }, { param::wt, 5 } }) },
        { "AnalogOscillator", 44100.0, set({ { param::aoon, 1 }, { param::aowave, 3 }, { param::aopwm, 60 },
                                              { param::aosub, 60 }, { param::aonoise, 15 }, { param::aohpf, 2 },
                                              { param::aooct, -1 }, { param::drift, 40 } }) },
        { "AnalogTriangle", 44100.0, set({ { param::aoon, 1 }, { param::aowave, 4 }, { param::aopwms, 2 },
                                            { param::aosubo, 1 }, { param::aosub, 30 }, { param::aofine, 12 } }) },
        { "VintageOffClean", 44100.0, set({ { param::vintage, 0 }, { param::bits, 2 }, { param::e1wav, 30 },
                                             { param::lfowav, 40 }, { param::lfovcf, 20 }, { param::wt, 7 } }) },
        { "Vintage8Bit", 44100.0, set({ { param::vintage, 1 }, { param::bits, 0 }, { param::e1wav, 30 },
                                         { param::lfowav, 40 }, { param::wt, 7 } }) },
        { "UpperWaves", 44100.0, set({ { param::model, 1 }, { param::upper, 1 }, { param::wavosc, 55 },
                                        { param::e1wav, 50 }, { param::vintage, 0 } }) },
        { "ModulationRoutes", 44100.0, set({ { param::modosc, 30 }, { param::modvcf, 50 }, { param::atvca, 40 },
                                              { param::e3osc, 1 }, { param::e3amt, 45 }, { param::keyvca, -40 },
                                              { param::velvcf, 30 }, { param::drift, 60 }, { param::lfodel, 10 },
                                              { param::submode, 3 }, { param::detune, 5 }, { param::keywav, 30 } }) },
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
const std::map<std::string, qmtest::GoldenRecord> kGoldenRecords = {
    { "PolyDefault", { 0x3ccf2c9ec751ad51ull, { -103328, 1079864, -112560, -409832, -103328, 1079864, -112560, -409832 } } },
    { "DualSpread", { 0x91fd56717ebec87dull, { -146128, 1515128, -168936, -580024, 3974040, 1707720, 2161312, -83512 } } },
    { "QuadSemitones", { 0x249d05489b7a3e16ull, { 1662440, -3465592, 1466800, -1878448, 2668960, -4294176, 2957200, -1482520 } } },
    { "MonoGlide", { 0x5e55a1991954f311ull, { -2976, 294088, 2713920, -1240120, -2976, 294088, 2713920, -1240120 } } },
    { "UnisonLegato", { 0x6f3582365adf42afull, { 2009344, -40576, 681208, 172832, -2232216, 1381232, 44296, 423648 } } },
    { "PolySemiKey", { 0xaa093b92b2c7e3e1ull, { -103328, 3213056, 892784, 1841104, -103328, 3213056, 892784, 1841104 } } },
    { "DigitalFilter12dB", { 0x075f7bdc6477e549ull, { -33568, 51104, -19160, -144744, -33568, 51104, -19160, -144744 } } },
    { "AnalogFilterModel20", { 0xe559e478f0c9acbdull, { -693200, 2303208, -815872, 153968, -693200, 2303208, -815872, 153968 } } },
    { "AnalogOscillator", { 0x00f70b836cda7be5ull, { -3197048, 1960056, 1807904, 273864, -3197048, 1960056, 1807904, 273864 } } },
    { "AnalogTriangle", { 0xfa315824286a0d25ull, { 1613320, 4839256, 1072440, 494584, 1613320, 4839256, 1072440, 494584 } } },
    { "VintageOffClean", { 0xd36597c08f27e1d5ull, { -21880, 345832, 62296, -390992, -21880, 345832, 62296, -390992 } } },
    { "Vintage8Bit", { 0xa860a9a6b6748541ull, { -50992, 358736, 89528, -372544, -50992, 358736, 89528, -372544 } } },
    { "UpperWaves", { 0x48f7beb5e84c2981ull, { -178992, 401352, -1343992, -35656, -178992, 401352, -1343992, -35656 } } },
    { "ModulationRoutes", { 0x5155d474ee5255bdull, { -661832, 1120624, 3081664, 28704, -661832, 1120624, 3081664, 28704 } } },
    { "UserTable", { 0xf86999f6d25828d5ull, { -18664, 520664, 677264, -189120, -18664, 520664, 677264, -189120 } } },
    { "Host96k", { 0x839abd82da6e15e1ull, { 1387624, -3066232, 1197296, -601608, 1387624, -3066232, 1197296, -601608 } } },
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
            std::printf("%s\n", qmtest::goldenLine(c.name, qmtest::recordGolden(audio)).c_str());
            continue;
        }
        const auto expected = kGoldenRecords.find(c.name);
        ASSERT_NE(expected, kGoldenRecords.end()) << c.name << ": no record";
        EXPECT_TRUE(qmtest::matchesGolden(audio, expected->second)) << c.name;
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
        h = qmtest::hashSamples(performConcatenated(e));
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

} // namespace
