// Which parameter slot feeds which effect setting. Each row moves one slot
// away from its default and expects exactly its own setting to follow while
// every other setting keeps its default reading, so two slots wired to each
// other's settings fail here.
#include "engine/frame/EffectSettings.h"
#include "params/ParamDefs.h"

#include <gtest/gtest.h>

#include <functional>

namespace qm::test {

namespace {

struct Effects
{
    qm::ChorusSettings chorus;
    qm::DelaySettings delay;
    qm::ReverbSettings reverb;
};

Effects readSettings(const float* slots)
{
    return { qm::chorusSettings(slots), qm::delaySettings(slots), qm::reverbSettings(slots) };
}

struct SlotRow
{
    const char* setting;
    int slot;
    float value;
    double expected;
    std::function<double(const Effects&)> read;
};

const std::vector<SlotRow>& slotRows()
{
    using namespace qm::param;
    static const std::vector<SlotRow> rows {
        { "chorus mode", chmode, 2.0f, 2.0, [](const Effects& e) { return static_cast<double>(e.chorus.mode); } },
        { "chorus rate", chrate, 71.0f, 71.0, [](const Effects& e) { return e.chorus.rate; } },
        { "chorus depth", chdepth, 83.0f, 83.0, [](const Effects& e) { return e.chorus.depth; } },
        { "chorus mix", chmix, 17.0f, 17.0, [](const Effects& e) { return e.chorus.mix; } },
        { "delay sync", dlsync, 1.0f, 1.0, [](const Effects& e) { return e.delay.sync ? 1.0 : 0.0; } },
        { "delay time", dltime, 610.0f, 610.0, [](const Effects& e) { return e.delay.time; } },
        { "delay division", dldiv, 7.0f, 7.0, [](const Effects& e) { return e.delay.division; } },
        { "delay feedback", dlfeed, 62.0f, 62.0, [](const Effects& e) { return e.delay.feedback; } },
        { "delay ping-pong", dlping, 0.0f, 0.0, [](const Effects& e) { return e.delay.pingPong ? 1.0 : 0.0; } },
        { "delay tone", dltone, 12.0f, 12.0, [](const Effects& e) { return e.delay.tone; } },
        { "delay mix", dlmix, 44.0f, 44.0, [](const Effects& e) { return e.delay.mix; } },
        { "reverb size", rvsize, 91.0f, 91.0, [](const Effects& e) { return e.reverb.size; } },
        { "reverb damping", rvdamp, 5.0f, 5.0, [](const Effects& e) { return e.reverb.damp; } },
        { "reverb pre-delay", rvpre, 140.0f, 140.0, [](const Effects& e) { return e.reverb.preDelay; } },
        { "reverb width", rvwidth, 33.0f, 33.0, [](const Effects& e) { return e.reverb.width; } },
        { "reverb mix", rvmix, 66.0f, 66.0, [](const Effects& e) { return e.reverb.mix; } },
    };
    return rows;
}

TEST(EffectSettings, EachSlotFeedsItsOwnSettingAndNoOther)
{
    const auto defaults = qm::defaultParamValues();
    const Effects untouched = readSettings(defaults.data());
    for (const auto& row : slotRows())
    {
        SCOPED_TRACE(row.setting);
        ASSERT_NE(defaults[static_cast<size_t>(row.slot)], row.value) << "the row must move its slot";
        auto slots = defaults;
        slots[static_cast<size_t>(row.slot)] = row.value;
        const Effects moved = readSettings(slots.data());
        EXPECT_EQ(row.read(moved), row.expected);
        for (const auto& other : slotRows())
        {
            if (&other != &row)
            {
                EXPECT_EQ(other.read(moved), other.read(untouched)) << other.setting << " moved too";
            }
        }
    }
}

// The settings' own defaults are the sound of a fresh instrument: they must be
// what the parameter table's defaults read as.
TEST(EffectSettings, DefaultsMatchTheParameterTable)
{
    const auto slots = qm::defaultParamValues();
    const Effects read = readSettings(slots.data());
    const Effects own {};
    for (const auto& row : slotRows())
    {
        SCOPED_TRACE(row.setting);
        EXPECT_EQ(row.read(read), row.read(own));
    }
}

// Out-of-range choice slots (a host may send anything) read as a valid mode.
TEST(EffectSettings, ChorusModeIsClampedToItsChoices)
{
    auto slots = qm::defaultParamValues();
    slots[qm::param::chmode] = 9.0f;
    EXPECT_EQ(qm::chorusSettings(slots.data()).mode, qm::ChorusMode::ensemble);
    slots[qm::param::chmode] = -3.0f;
    EXPECT_EQ(qm::chorusSettings(slots.data()).mode, qm::ChorusMode::one);
}

} // namespace

} // namespace qm::test
