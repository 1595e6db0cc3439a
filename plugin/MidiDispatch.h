// Turning the host's MIDI into engine calls: channel filter, velocity curves,
// and the walk through a block that splits it at every event.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace qm {

enum class VelocityCurve : int
{
    soft = 0,
    linear = 1,
    hard = 2
};

// v in 1..127; the result is in 1..127 for every curve.
inline int applyVelocityCurve(int v, VelocityCurve curve)
{
    const double x = v / 127.0;
    switch (curve)
    {
        case VelocityCurve::soft: return static_cast<int>(std::lround(std::sqrt(x) * 127.0));
        case VelocityCurve::hard: return std::max(1, static_cast<int>(std::lround(127.0 * std::pow(x, 1.8))));
        case VelocityCurve::linear:
        default: return v;
    }
}

constexpr int kControllerModWheel = 1;
constexpr int kControllerSustain = 64;
// The registered parameter messages and MPE's slide (MpeInput).
constexpr int kControllerDataEntry = 6;
constexpr int kControllerDataEntryFine = 38;
constexpr int kControllerSlide = 74;
constexpr int kControllerRpnFine = 100;
constexpr int kControllerRpnCoarse = 101;
constexpr int kControllerAllSoundOff = 120;
constexpr int kControllerAllNotesOff = 123;

// midiChannel 0 listens to all channels. Target provides the engine's
// keyboard and controller inputs.
template <typename Target>
void dispatchMidiEvent(const juce::MidiMessage& m, int midiChannel, VelocityCurve curve, Target& target)
{
    if (m.isSysEx())
        return;
    if (midiChannel > 0 && m.getChannel() != midiChannel)
        return;

    if (m.isNoteOn()) // velocity above 0
        target.noteOn(m.getNoteNumber(), applyVelocityCurve(m.getVelocity(), curve));
    else if (m.isNoteOff()) // includes note-on with velocity 0
        target.noteOff(m.getNoteNumber());
    else if (m.isPitchWheel())
        target.setPitchBend(m.getPitchWheelValue());
    else if (m.isControllerOfType(kControllerModWheel))
        target.setModWheel(m.getControllerValue());
    else if (m.isControllerOfType(kControllerSustain))
        target.setSustain(m.getControllerValue() > 63);
    else if (m.isChannelPressure())
        target.setAftertouch(m.getChannelPressureValue());
    else if (m.isAftertouch())
        target.setAftertouch(m.getAfterTouchValue());
    else if (m.isControllerOfType(kControllerAllNotesOff))
        target.allNotesOff(false);
    else if (m.isControllerOfType(kControllerAllSoundOff))
        target.allNotesOff(true);
}

// Renders the spans between events and dispatches each event at its sample
// position, clamped to 0..n: render(start, length), dispatch(message).
template <typename Render, typename Dispatch>
void splitBlockAtEvents(const juce::MidiBuffer& midi, int n, Render&& render, Dispatch&& dispatch)
{
    int p = 0;
    for (const auto meta : midi)
    {
        const int e = std::clamp(meta.samplePosition, 0, n);
        if (p < e)
        {
            render(p, e - p);
            p = e;
        }
        dispatch(meta.getMessage());
    }
    if (p < n)
        render(p, n - p);
}

} // namespace qm
