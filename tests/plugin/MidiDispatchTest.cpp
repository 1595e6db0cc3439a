#include "plugin/MidiDispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::test {

namespace {

// Records the engine calls that dispatch makes, as text.
struct RecordingTarget
{
    std::vector<std::string> calls;
    void noteOn(int key, int velocity)
    {
        calls.push_back("on " + std::to_string(key) + " " + std::to_string(velocity));
    }
    void noteOff(int key) { calls.push_back("off " + std::to_string(key)); }
    void setPitchBend(int v) { calls.push_back("bend " + std::to_string(v)); }
    void setModWheel(int v) { calls.push_back("wheel " + std::to_string(v)); }
    void setSustain(bool down) { calls.push_back(down ? "pedal down" : "pedal up"); }
    void setAftertouch(int v) { calls.push_back("touch " + std::to_string(v)); }
    void allNotesOff(bool hard) { calls.push_back(hard ? "all off hard" : "all off soft"); }
};

std::vector<std::string> dispatch(const juce::MidiMessage& m, int channel = 0,
                                  qm::VelocityCurve curve = qm::VelocityCurve::linear)
{
    RecordingTarget target;
    qm::dispatchMidiEvent(m, channel, curve, target);
    return target.calls;
}

using Calls = std::vector<std::string>;

TEST(MidiDispatch, EventsMapToEngineCalls)
{
    const struct
    {
        juce::MidiMessage message;
        Calls calls;
    } cases[] = {
        { juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), { "on 60 100" } },
        { juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(0)), { "off 60" } },
        { juce::MidiMessage::noteOff(3, 61, static_cast<juce::uint8>(64)), { "off 61" } },
        { juce::MidiMessage::pitchWheel(1, 16383), { "bend 16383" } },
        { juce::MidiMessage::controllerEvent(1, 1, 99), { "wheel 99" } },
        { juce::MidiMessage::controllerEvent(1, 64, 64), { "pedal down" } },
        { juce::MidiMessage::controllerEvent(1, 64, 63), { "pedal up" } },
        { juce::MidiMessage::channelPressureChange(1, 77), { "touch 77" } },
        { juce::MidiMessage::aftertouchChange(1, 60, 55), { "touch 55" } },
        { juce::MidiMessage::controllerEvent(1, 123, 0), { "all off soft" } },
        { juce::MidiMessage::controllerEvent(1, 120, 0), { "all off hard" } },
        { juce::MidiMessage::controllerEvent(1, 7, 100), {} },
        { juce::MidiMessage::programChange(1, 5), {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dispatch(c.message), c.calls) << c.message.getDescription();
}

TEST(MidiDispatch, ChannelFilterPassesOnlyItsChannel)
{
    const auto on1 = juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100));
    const auto on5 = juce::MidiMessage::noteOn(5, 60, static_cast<juce::uint8>(100));
    EXPECT_TRUE(dispatch(on1, 5).empty());
    EXPECT_EQ(dispatch(on5, 5), Calls { "on 60 100" });
    EXPECT_EQ(dispatch(on1, 0), Calls { "on 60 100" }); // omni
    EXPECT_TRUE(dispatch(juce::MidiMessage::pitchWheel(1, 0), 5).empty());
    const juce::uint8 sysex[] = { 0x41, 0x10, 0x42 };
    EXPECT_TRUE(dispatch(juce::MidiMessage::createSysExMessage(sysex, 3), 0).empty());
}

TEST(VelocityCurve, EndsAndMiddles)
{
    const struct
    {
        qm::VelocityCurve curve;
        int in;
        int out;
    } cases[] = {
        { qm::VelocityCurve::hard, 1, 1 },     { qm::VelocityCurve::soft, 1, 11 },
        { qm::VelocityCurve::linear, 1, 1 },   { qm::VelocityCurve::hard, 127, 127 },
        { qm::VelocityCurve::soft, 127, 127 }, { qm::VelocityCurve::linear, 127, 127 },
        { qm::VelocityCurve::soft, 64, 90 },   { qm::VelocityCurve::hard, 64, 37 },
        { qm::VelocityCurve::linear, 64, 64 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::applyVelocityCurve(c.in, c.curve), c.out) << static_cast<int>(c.curve) << " " << c.in;
}

TEST(VelocityCurve, AppliesToNoteOnsOnly)
{
    EXPECT_EQ(dispatch(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(1)), 0, qm::VelocityCurve::soft),
              Calls { "on 60 11" });
}

// Walk a block: spans rendered and events dispatched, in order.
std::vector<std::string> walk(const juce::MidiBuffer& midi, int n)
{
    std::vector<std::string> log;
    qm::splitBlockAtEvents(
        midi, n,
        [&](int start, int length) { log.push_back("render " + std::to_string(start) + "+" + std::to_string(length)); },
        [&](const juce::MidiMessage& m) { log.push_back("event " + std::to_string(m.getNoteNumber())); });
    return log;
}

TEST(BlockSplitting, RendersUpToEachEventThenDispatchesIt)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 100);
    EXPECT_EQ(walk(midi, 256), (Calls { "render 0+100", "event 60", "render 100+156" }));
}

TEST(BlockSplitting, EventsAtTheSameSampleShareOneSpan)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
    midi.addEvent(juce::MidiMessage::noteOn(1, 64, static_cast<juce::uint8>(100)), 0);
    midi.addEvent(juce::MidiMessage::noteOn(1, 67, static_cast<juce::uint8>(100)), 10);
    EXPECT_EQ(walk(midi, 20), (Calls { "event 60", "event 64", "render 0+10", "event 67", "render 10+10" }));
}

TEST(BlockSplitting, EventsBeyondTheBlockAreClampedToItsEnd)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 5000);
    EXPECT_EQ(walk(midi, 64), (Calls { "render 0+64", "event 60" }));
    EXPECT_EQ(walk(juce::MidiBuffer(), 64), (Calls { "render 0+64" }));
    EXPECT_EQ(walk(juce::MidiBuffer(), 0), Calls {});
}

} // namespace

} // namespace qm::test
