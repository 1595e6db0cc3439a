// MIDI Polyphonic Expression, lower zone: master channel 1 and member
// channels 2..16 (or as many as the zone's configuration names). A note on
// a member channel takes that channel's pitch bend, pressure and slide
// (controller 74) as its own; the master channel plays and controls every
// note as it does without MPE. RPN 6 on channel 1, the zone's
// configuration message, switches the zone on with its member count or off
// (0); RPN 0 on a member channel sets the members' bend range.
#pragma once

#include "plugin/MidiDispatch.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace qm {

class MpeInput
{
public:
    static constexpr int kMasterChannel = 1;
    static constexpr int kMaxMembers = 15;
    static constexpr int kDefaultMemberBendCents = 4800;

    // Any thread: the instance's option. The audio thread takes a change at
    // its next sync, which returns every channel to neutral.
    bool isOn() const { return enabled.load(std::memory_order_relaxed); }
    void setOn(bool on) { enabled.store(on, std::memory_order_relaxed); }

    // Audio thread, before a block's events.
    template <typename Target> void sync(Target& target);

    // Whether the zone plays this block's events (audio thread).
    bool zoneActive() const { return active; }

    // Audio thread: plays an event of the zone, or takes a configuration
    // message. False when the event is left to the plain dispatch: every
    // event while the zone is off, and the master channel's while it is on.
    template <typename Target> bool handle(const juce::MidiMessage& m, VelocityCurve curve, Target& target);

    // The pitch, in 1/256 semitone, of a member channel's 14-bit bend.
    int32_t memberBendPitch(int wheel) const;

private:
    static constexpr int kNoParameter = -1;
    static constexpr int kRpnBendRange = 0;
    static constexpr int kRpnZone = 6;

    // Registered parameter selection and data entry (controllers 101, 100,
    // 6 and 38) of one channel.
    struct ParameterNumber
    {
        int msb = 127;
        int lsb = 127;
        int value() const { return msb == 127 || lsb == 127 ? kNoParameter : (msb << 7) | lsb; }
    };

    // Returns true when the controller was a registered parameter message.
    template <typename Target> bool readParameterNumber(int channel, int controller, int value, Target& target);
    template <typename Target> void configureZone(int members, Target& target);
    bool isMember(int channel) const { return channel > kMasterChannel && channel <= kMasterChannel + members; }

    std::atomic<bool> enabled { false };
    bool active = false; // audio thread: what enabled was at the last sync or configuration
    int members = kMaxMembers;
    int memberBendCents = kDefaultMemberBendCents;
    std::array<ParameterNumber, 17> parameterNumbers {};
};

template <typename Target> void MpeInput::sync(Target& target)
{
    const bool on = isOn();
    if (on == active)
        return;
    active = on;
    members = kMaxMembers;
    memberBendCents = kDefaultMemberBendCents;
    target.resetExpression();
}

template <typename Target> void MpeInput::configureZone(int count, Target& target)
{
    const bool on = count > 0;
    enabled.store(on, std::memory_order_relaxed);
    active = on;
    members = on ? std::min(count, kMaxMembers) : kMaxMembers;
    memberBendCents = kDefaultMemberBendCents;
    target.resetExpression();
}

template <typename Target> bool MpeInput::readParameterNumber(int channel, int controller, int value, Target& target)
{
    auto& number = parameterNumbers[static_cast<size_t>(channel)];
    switch (controller)
    {
        case kControllerRpnCoarse: number.msb = value; return true;
        case kControllerRpnFine: number.lsb = value; return true;
        case kControllerDataEntry:
            if (number.value() == kRpnZone && channel == kMasterChannel)
                configureZone(value, target);
            else if (number.value() == kRpnBendRange && active && isMember(channel))
                memberBendCents = value * 100;
            return number.value() != kNoParameter;
        case kControllerDataEntryFine:
            if (number.value() == kRpnBendRange && active && isMember(channel))
                memberBendCents = (memberBendCents / 100) * 100 + std::min(value, 99);
            return number.value() != kNoParameter;
        default: return false;
    }
}

template <typename Target> bool MpeInput::handle(const juce::MidiMessage& m, VelocityCurve curve, Target& target)
{
    const int channel = m.getChannel(); // 0 for system messages
    if (channel < 1 || channel > 16)
        return false;
    if (m.isController() && readParameterNumber(channel, m.getControllerNumber(), m.getControllerValue(), target))
        return true;
    if (!active || channel == kMasterChannel)
        return false;
    if (!isMember(channel))
        return true; // outside the zone

    if (m.isNoteOn())
        target.noteOnFromChannel(m.getNoteNumber(), applyVelocityCurve(m.getVelocity(), curve), channel);
    else if (m.isNoteOff())
        target.noteOff(m.getNoteNumber());
    else if (m.isPitchWheel())
        target.setChannelPitch(channel, memberBendPitch(m.getPitchWheelValue()));
    else if (m.isChannelPressure())
        target.setChannelPressure(channel, m.getChannelPressureValue());
    else if (m.isAftertouch()) // a member channel holds one note: its key's pressure is the channel's
        target.setChannelPressure(channel, m.getAfterTouchValue());
    else if (m.isControllerOfType(kControllerSlide))
        target.setChannelSlide(channel, m.getControllerValue());
    else if (m.isControllerOfType(kControllerAllNotesOff))
        target.allNotesOff(false);
    else if (m.isControllerOfType(kControllerAllSoundOff))
        target.allNotesOff(true);
    return true;
}

inline int32_t MpeInput::memberBendPitch(int wheel) const
{
    constexpr int64_t kCentre = 8192;
    constexpr int64_t kUnitsPerSemitone = 256;
    constexpr int64_t kCentsPerSemitone = 100;
    return static_cast<int32_t>((static_cast<int64_t>(wheel) - kCentre) * memberBendCents * kUnitsPerSemitone
                                / (kCentsPerSemitone * kCentre));
}

} // namespace qm
