// Undo and redo of the player's edits. One step is one gesture on a control
// (a knob drag from press to release, a click on a switch) or one whole-sound
// operation (a preset load, a drawn wave, a new transient sample). Changes
// without a gesture, as host automation makes them, are not recorded.
#pragma once

#include "plugin/SoundSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace qm {

class SoundHistory : private juce::AudioProcessorParameter::Listener
{
public:
    using Take = std::function<SoundSnapshot()>;
    using Put = std::function<void(const SoundSnapshot&)>;

    // `take` reads the current sound; `put` makes a snapshot the current
    // sound (nothing it changes is recorded).
    SoundHistory(Take take, Put put);
    ~SoundHistory() override;

    // Listens to the gestures of every parameter of the processor.
    void watch(juce::AudioProcessor& processor);

    // A whole-sound operation: what changes while the outermost step lives is
    // one undo step; gestures inside it are part of it.
    class Step
    {
    public:
        explicit Step(SoundHistory& owner) : history(owner) { history.beginStep(); }
        ~Step() { history.endStep(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        SoundHistory& history;
    };

    // While one lives nothing is recorded (a host restoring its state).
    class Unrecorded
    {
    public:
        explicit Unrecorded(SoundHistory& owner) : history(owner) { ++history.unrecorded; }
        ~Unrecorded() { --history.unrecorded; }
        Unrecorded(const Unrecorded&) = delete;
        Unrecorded& operator=(const Unrecorded&) = delete;

    private:
        SoundHistory& history;
    };

    // A gesture on a control that is not a parameter (the transient's root
    // and rate knobs): the changes between them are one step.
    void beginGesture();
    void endGesture();

    // Records an action of its own (switching the A/B slots) as one step and
    // performs it.
    void perform(juce::UndoableAction* action);

    bool undo();
    bool redo();
    bool canUndo() const { return manager.canUndo(); }
    bool canRedo() const { return manager.canRedo(); }
    void clear() { manager.clearUndoHistory(); }

    // Steps kept at most; older ones are forgotten.
    static constexpr int kMaxSteps = 100;

private:
    class Change;

    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;
    void beginStep();
    void endStep();
    void record(SoundSnapshot before);
    void restore(const SoundSnapshot& snapshot);
    bool recording() const;

    Take take;
    Put put;
    juce::UndoManager manager { kMaxSteps, kMaxSteps };
    juce::AudioProcessor* watched = nullptr;
    SoundSnapshot before;
    int steps = 0;      // nested operations running
    int gestures = 0;   // gestures running, outside operations
    int unrecorded = 0; // Unrecorded scopes and restores running
};

} // namespace qm
