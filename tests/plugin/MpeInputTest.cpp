// MPE input: what the lower zone's master and member channels do, the zone
// configuration and bend range messages, and the option's place in the
// instance state.
#include "plugin/MpeInput.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/EngineProbe.h"
#include "tests/support/InitialSoundProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::test {

namespace {

using Calls = std::vector<std::string>;

// Records the engine calls the zone makes, as text.
struct RecordingTarget
{
    Calls calls;
    void noteOnFromChannel(int key, int velocity, int channel)
    {
        calls.push_back("on " + std::to_string(key) + " " + std::to_string(velocity) + " ch" + std::to_string(channel));
    }
    void noteOff(int key) { calls.push_back("off " + std::to_string(key)); }
    void setChannelPitch(int channel, int32_t pitch)
    {
        calls.push_back("pitch ch" + std::to_string(channel) + " " + std::to_string(pitch));
    }
    void setChannelPressure(int channel, int v)
    {
        calls.push_back("pressure ch" + std::to_string(channel) + " " + std::to_string(v));
    }
    void setChannelSlide(int channel, int v)
    {
        calls.push_back("slide ch" + std::to_string(channel) + " " + std::to_string(v));
    }
    void allNotesOff(bool hard) { calls.push_back(hard ? "all off hard" : "all off soft"); }
    void resetExpression() { calls.push_back("reset"); }
};

// The registered parameter message: select, then data entry (coarse, and
// fine when given).
std::vector<juce::MidiMessage> rpn(int channel, int number, int coarse, int fine = -1)
{
    std::vector<juce::MidiMessage> m { juce::MidiMessage::controllerEvent(channel, 101, number >> 7),
                                       juce::MidiMessage::controllerEvent(channel, 100, number & 127),
                                       juce::MidiMessage::controllerEvent(channel, 6, coarse) };
    if (fine >= 0)
        m.push_back(juce::MidiMessage::controllerEvent(channel, 38, fine));
    return m;
}

class MpeZone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        input.setOn(true);
        input.sync(target);
        target.calls.clear();
    }

    // What the zone made of the messages; nullptr entries mark messages
    // left to the plain dispatch.
    Calls play(const std::vector<juce::MidiMessage>& messages)
    {
        target.calls.clear();
        for (const auto& m : messages)
            if (!input.handle(m, qm::VelocityCurve::linear, target))
                target.calls.push_back("plain");
        return target.calls;
    }

    MpeInput input;
    RecordingTarget target;
};

TEST_F(MpeZone, MemberChannelsCarryTheirOwnExpression)
{
    const struct
    {
        juce::MidiMessage message;
        Calls expected;
    } cases[] = {
        { juce::MidiMessage::noteOn(2, 60, static_cast<juce::uint8>(90)), { "on 60 90 ch2" } },
        { juce::MidiMessage::noteOff(16, 60), { "off 60" } },
        { juce::MidiMessage::pitchWheel(3, 16383), { "pitch ch3 12286" } }, // 48 semitones, less one step
        { juce::MidiMessage::pitchWheel(3, 0), { "pitch ch3 -12288" } },
        { juce::MidiMessage::pitchWheel(3, 8192), { "pitch ch3 0" } },
        { juce::MidiMessage::channelPressureChange(4, 77), { "pressure ch4 77" } },
        { juce::MidiMessage::aftertouchChange(4, 60, 55), { "pressure ch4 55" } },
        { juce::MidiMessage::controllerEvent(5, 74, 33), { "slide ch5 33" } },
        { juce::MidiMessage::controllerEvent(5, 123, 0), { "all off soft" } },
        { juce::MidiMessage::controllerEvent(5, 1, 100), {} }, // the wheel is the master channel's
        { juce::MidiMessage::controllerEvent(5, 64, 127), {} },
        { juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(90)), { "plain" } },
        { juce::MidiMessage::pitchWheel(1, 0), { "plain" } },
        { juce::MidiMessage::controllerEvent(1, 64, 127), { "plain" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(play({ c.message }), c.expected) << c.message.getDescription();
}

TEST_F(MpeZone, MemberBendRangeFollowsRpnZeroOnAnyMember)
{
    play(rpn(7, 0, 12));
    EXPECT_EQ(play({ juce::MidiMessage::pitchWheel(2, 0) }), Calls { "pitch ch2 -3072" });
    play(rpn(2, 0, 2, 50)); // two and a half semitones
    EXPECT_EQ(play({ juce::MidiMessage::pitchWheel(9, 0) }), Calls { "pitch ch9 -640" });
    play(rpn(1, 0, 24)); // the master channel's range is the sound's own
    EXPECT_EQ(play({ juce::MidiMessage::pitchWheel(9, 0) }), Calls { "pitch ch9 -640" });
}

TEST_F(MpeZone, ConfigurationMessageSetsTheZone)
{
    auto configure = rpn(1, 6, 3);
    EXPECT_EQ(play(configure), Calls { "reset" });
    EXPECT_TRUE(input.isOn());
    EXPECT_EQ(play({ juce::MidiMessage::noteOn(4, 60, static_cast<juce::uint8>(90)) }), Calls { "on 60 90 ch4" });
    EXPECT_EQ(play({ juce::MidiMessage::noteOn(5, 60, static_cast<juce::uint8>(90)) }), Calls {})
        << "channel 5 is outside a zone of three members";

    EXPECT_EQ(play(rpn(1, 6, 0)), Calls { "reset" });
    EXPECT_FALSE(input.isOn());
    EXPECT_EQ(play({ juce::MidiMessage::noteOn(4, 60, static_cast<juce::uint8>(90)) }), Calls { "plain" });

    EXPECT_EQ(play(rpn(16, 6, 15)), Calls {}) << "the upper zone is not offered";
    EXPECT_FALSE(input.isOn());
}

TEST(MpeInput, AConfigurationMessageSwitchesAnInstanceOn)
{
    MpeInput input;
    RecordingTarget target;
    for (const auto& m : rpn(1, 6, 15))
        input.handle(m, qm::VelocityCurve::linear, target);
    EXPECT_TRUE(input.isOn());
    EXPECT_TRUE(input.zoneActive());
}

class MpeProcessor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.setPlayConfigDetails(0, 2, 44100.0, 512);
        processor.prepareToPlay(44100.0, 512);
    }

    void process(juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> buffer(2, 256);
        processor.processBlock(buffer, midi);
    }

    const qm::Voice* voiceOf(int key) const
    {
        for (int i = 0; i < qm::kMaxVoices; ++i)
        {
            const qm::Voice& v = qm::EngineProbe(processor.engine).voice(i);
            if (v.active && !v.released && v.note == key)
                return &v;
        }
        return nullptr;
    }

    qm::test::InitialSoundProcessor processor;
};

TEST_F(MpeProcessor, MemberNotesBendAloneWhileTheMasterBendsAll)
{
    processor.setMpe(true);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(2, 60, static_cast<juce::uint8>(100)), 0);
    midi.addEvent(juce::MidiMessage::noteOn(3, 67, static_cast<juce::uint8>(100)), 0);
    process(midi);
    const int32_t low = voiceOf(60)->oscPitch;
    const int32_t high = voiceOf(67)->oscPitch;

    midi.addEvent(juce::MidiMessage::pitchWheel(2, 8192 + 4096), 0); // +24 semitones
    process(midi);
    EXPECT_EQ(voiceOf(60)->oscPitch, low + 24 * 256);
    EXPECT_EQ(voiceOf(67)->oscPitch, high);

    midi.addEvent(juce::MidiMessage::pitchWheel(1, 16383), 0); // the sound's own range, on every note
    process(midi);
    const int32_t masterBend = voiceOf(67)->oscPitch - high;
    EXPECT_GT(masterBend, 0);
    EXPECT_EQ(voiceOf(60)->oscPitch, low + 24 * 256 + masterBend);
}

TEST_F(MpeProcessor, TheInstanceChannelSettingGivesWayToTheZone)
{
    processor.setMidiChannel(5);
    processor.setMpe(true);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 48, static_cast<juce::uint8>(100)), 0);
    midi.addEvent(juce::MidiMessage::noteOn(9, 52, static_cast<juce::uint8>(100)), 0);
    process(midi);
    EXPECT_NE(voiceOf(48), nullptr) << "master channel";
    EXPECT_NE(voiceOf(52), nullptr) << "member channel";
}

TEST_F(MpeProcessor, OptionIsKeptInTheInstanceState)
{
    juce::MemoryBlock plain;
    processor.getStateInformation(plain);
    EXPECT_FALSE(plain.toString().contains("mpe=")) << "an instance without MPE stores what it always did";

    processor.setMpe(true);
    juce::MemoryBlock withMpe;
    processor.getStateInformation(withMpe);

    qm::test::InitialSoundProcessor restored;
    restored.setStateInformation(withMpe.getData(), static_cast<int>(withMpe.getSize()));
    EXPECT_TRUE(restored.isMpeOn());
    restored.setStateInformation(plain.getData(), static_cast<int>(plain.getSize()));
    EXPECT_FALSE(restored.isMpeOn());
}

} // namespace

} // namespace qm::test
