// The LV2 control ports as the processor reads them: a port the host moves
// moves its parameter (within the row's range), a port the host leaves alone
// never overrides a sound that came another way, and what the host sent is
// not reported back to it.
#include "formats/lv2/ControlPortInput.h"
#include "library/FactoryBanks.h"
#include "plugin/QuenmoraProcessor.h"
#include "tools/factorypresets/Lv2Description.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace qm::test {
namespace {

struct Ports
{
    // Ports as the host fills them for a new instance: the description's
    // defaults, the sound a new instance plays.
    Ports() : values(lv2::heldValues(factoryBanks()[0].presets[0].values)) {}
    void connect(lv2::ControlPortInput& input)
    {
        for (int row = 0; row < kNumParams; ++row)
            input.connect(row, &values[static_cast<size_t>(row)]);
    }
    float& operator[](int row) { return values[static_cast<size_t>(row)]; }
    std::array<float, kNumParams> values;
};

struct HostValueWatch : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override
    {
        ++calls;
        fromHost += lv2::ControlPortInput::applyingHostValue() ? 1 : 0;
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    int calls = 0, fromHost = 0;
};

TEST(Lv2ControlPorts, ANewInstancesPortsMatchItsSound)
{
    QuenmoraProcessor processor;
    lv2::ControlPortInput input(processor);
    Ports ports;
    ports.connect(input);
    HostValueWatch watch;
    processor.addListener(&watch);
    input.applyHostChanges();
    processor.removeListener(&watch);
    EXPECT_EQ(watch.calls, 0) << "the description's defaults are not the sound a new instance plays";
    for (int row = 0; row < kNumParams; ++row)
        EXPECT_EQ(input.plainValue(row), ports[row]) << paramDefs[row].id;
}

struct PortCase
{
    const char* id;
    float sent;
    float held; // the parameter's plain value after the block
};

TEST(Lv2ControlPorts, AMovedPortMovesItsParameterWithinItsRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const PortCase cases[] = {
        { "cutoff", 40.0f, 40.0f }, { "cutoff", 1000.0f, 63.0f },  { "cutoff", -5.0f, 0.0f },
        { "tune", 432.5f, 432.5f }, { "keymode", 2.4f, 2.0f },     { "vintage", 0.0f, 0.0f },
        { "cutoff", nan, 22.0f },   { "volume", -1.0e9f, -40.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.sent));
        QuenmoraProcessor processor;
        lv2::ControlPortInput input(processor);
        Ports ports;
        ports.connect(input);
        input.applyHostChanges();
        const int row = paramIndex(c.id);
        ports[row] = c.sent;
        HostValueWatch watch;
        processor.addListener(&watch);
        input.applyHostChanges();
        input.applyHostChanges(); // an unchanged port changes nothing more
        processor.removeListener(&watch);
        EXPECT_EQ(input.plainValue(row), c.held);
        EXPECT_EQ(watch.calls, watch.fromHost) << "a host's value reported as the plug-in's own";
    }
}

// A state restored before the first block (a project opening) stands until
// the host moves a port again: the ports' older values never override it.
TEST(Lv2ControlPorts, PortsLeftAloneNeverOverrideARestoredSound)
{
    QuenmoraProcessor source;
    source.selectPreset(5, 39);
    juce::MemoryBlock state;
    source.getStateInformation(state);

    QuenmoraProcessor processor;
    lv2::ControlPortInput input(processor);
    Ports ports;
    ports.connect(input);
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    input.takePortsAsSeen();
    input.applyHostChanges();
    for (int row = 0; row < kNumParams; ++row)
        EXPECT_EQ(input.plainValue(row), lv2::ControlPortInput(source).plainValue(row)) << paramDefs[row].id;

    // The host then moves one port: that one follows, the rest stay.
    const int cutoff = paramIndex("cutoff");
    ports[cutoff] = 11.0f;
    input.applyHostChanges();
    EXPECT_EQ(input.plainValue(cutoff), 11.0f);
    EXPECT_EQ(input.plainValue(paramIndex("wt")), lv2::ControlPortInput(source).plainValue(paramIndex("wt")));
}

} // namespace
} // namespace qm::test
