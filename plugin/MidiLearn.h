// MIDI learn: controllers that move parameters. The audio thread sets the
// engine's slot at the controller's sample position and leaves the value in
// an atomic; the message thread then moves the parameter in the tree inside a
// change gesture, so the host sees and records it (setting a parameter takes
// locks and calls listeners, which the audio thread must not). A render
// without a message loop (the command line) calls applyPending between blocks.
#pragma once

#include "params/ParamDefs.h"
#include "plugin/ControllerMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <bitset>
#include <functional>

namespace qm {

class MidiLearn : private juce::Timer
{
public:
    static constexpr int kControllers = 128;
    // A controller at rest this long ends its gesture: one movement of the
    // hardware knob is one automation touch and one undo step.
    static constexpr juce::uint32 kGestureRestMs = 400;
    static constexpr int kApplyHz = 30;

    // engineSlots: the engine's parameter slots, read by the audio thread.
    MidiLearn(juce::AudioProcessorValueTreeState& tree, float* engineSlots);
    ~MidiLearn() override;

    // --- Message thread ---
    ControllerAssignments assignments() const;
    // Replaces every assignment (a restored state, the command line); the
    // player's defaults are not touched.
    void setAssignments(const ControllerAssignments& list);
    int controllerOf(int row) const; // -1 when the row has none
    // The player's own changes; each ends with onPlayerChange.
    void forget(int row);
    void forgetAll();
    // The next learnable controller that arrives is assigned to the row.
    void startLearning(int row);
    void stopLearning();
    int learningRow() const { return learning.load(std::memory_order_relaxed); }

    // Moves the parameters of the controllers that arrived since the last
    // call, announces a learned assignment and ends resting gestures.
    void applyPending();
    // Ends every open gesture at once (the end of a render).
    void endGestures();

    // Counts changes of the assignments and of the learning state, for
    // displays that poll.
    int revision() const { return changes.load(std::memory_order_relaxed); }
    // What the last learned assignment overrides or does; empty before one.
    // The count tells a repeated notice from the one shown already.
    const juce::String& lastNotice() const { return notice; }
    int noticeCount() const { return notices; }

    std::function<void()> onPlayerChange;

    // --- Audio thread ---
    // A controller on a channel this instance listens to (0 = all): true when
    // it is learned and so consumed here.
    bool handleController(const juce::MidiMessage& m, int midiChannel);
    // Puts the controllers' values back over the block's parameter snapshot
    // until the tree holds them.
    void reapplyPending();

private:
    void timerCallback() override { applyPending(); }
    float plainFor(int row, int value) const;
    void clearController(int controller);
    void announceLearned();

    std::array<std::atomic<int>, kControllers> rowOfController;
    std::array<std::atomic<int>, kControllers> pendingValue; // 0..127, -1 when none
    std::atomic<int> learning { -1 };
    std::atomic<int> learned { -1 }; // a controller the audio thread just learned
    std::atomic<int> changes { 0 };

    std::array<juce::RangedAudioParameter*, kNumParams> parameters {};
    float* slots;
    std::bitset<kNumParams> gestureOpen;
    std::array<juce::uint32, kNumParams> lastMove {};
    juce::String notice;
    int notices = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiLearn)
};

} // namespace qm
