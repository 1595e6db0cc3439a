/*
 * Turns gestures and scoped steps into undo steps. It snapshots the whole sound at the start of
 * the outermost one and again at its end, and the pair becomes one Change in the UndoManager
 * unless sameSound finds them equal. Undo and redo apply only the parts that differ between the
 * two snapshots onto the current sound. They put the result back under an Unrecorded scope, so the
 * changes this causes start no new step.
 */
#include "plugin/SoundHistory.h"

namespace qm {

// A change already made when it is recorded: the first perform() does
// nothing, later ones (redo) put the sound after it back.
class SoundHistory::Change : public juce::UndoableAction
{
public:
    Change(SoundHistory& owner, SoundSnapshot from, SoundSnapshot to)
        : history(owner)
        , before(std::move(from))
        , after(std::move(to))
    {}

    bool perform() override
    {
        // The first call comes from the UndoManager when the change is recorded; the sound has
        // already changed, so the apply is skipped.
        if (made)
            apply(before, after);
        made = true;
        return true;
    }

    bool undo() override
    {
        apply(after, before);
        return true;
    }

    int getSizeInUnits() override { return 1; }

private:
    void apply(const SoundSnapshot& from, const SoundSnapshot& to)
    {
        // Starting from the current sound, not a stored snapshot, keeps whatever changed outside
        // this step.
        SoundSnapshot target = history.take();
        applyChange(target, from, to);
        history.restore(target);
    }

    SoundHistory& history;
    SoundSnapshot before;
    SoundSnapshot after;
    bool made = false;
};

SoundHistory::SoundHistory(Take takeSound, Put putSound) : take(std::move(takeSound)), put(std::move(putSound)) {}

SoundHistory::~SoundHistory()
{
    if (watched != nullptr)
        for (auto* parameter : watched->getParameters())
            parameter->removeListener(this);
}

void SoundHistory::watch(juce::AudioProcessor& processor)
{
    watched = &processor;
    for (auto* parameter : processor.getParameters())
        parameter->addListener(this);
}

bool SoundHistory::recording() const
{
    // Gestures only come from the editor, on the message thread; a host may
    // call from anywhere, and those changes are not the player's edits.
    return unrecorded == 0 && juce::MessageManager::existsAndIsCurrentThread();
}

void SoundHistory::parameterGestureChanged(int, bool gestureIsStarting)
{
    if (gestureIsStarting)
        beginGesture();
    else
        endGesture();
}

void SoundHistory::beginGesture()
{
    // Inside a step, the step's own snapshot already covers the gesture; with nested gestures only
    // the first takes a snapshot.
    if (!recording() || steps > 0)
        return;
    if (gestures++ == 0)
        before = take();
}

void SoundHistory::endGesture()
{
    // gestures == 0 drops an end whose begin was not counted because recording was off at that
    // time.
    if (!recording() || steps > 0 || gestures == 0)
        return;
    if (--gestures == 0)
        record(std::move(before));
}

void SoundHistory::beginStep()
{
    if (!recording())
        return;
    // A gesture that is already running keeps its earlier snapshot as the start.
    if (steps++ == 0 && gestures == 0)
        before = take();
}

void SoundHistory::endStep()
{
    if (!recording() || steps == 0)
        return;
    if (--steps == 0 && gestures == 0)
        record(std::move(before));
}

void SoundHistory::record(SoundSnapshot from)
{
    SoundSnapshot to = take();
    // An edit that ends where it began, such as a knob dragged away and back, leaves no undo step.
    if (sameSound(from, to))
        return;
    // Each step opens its own transaction, so the UndoManager never merges two steps into one.
    manager.beginNewTransaction();
    manager.perform(new Change(*this, std::move(from), std::move(to)));
}

void SoundHistory::perform(juce::UndoableAction* action)
{
    manager.beginNewTransaction();
    manager.perform(action);
}

void SoundHistory::restore(const SoundSnapshot& snapshot)
{
    // The quiet scope makes recording() false, so nothing that put changes becomes a new step
    // while undo or redo runs.
    const Unrecorded quiet(*this);
    put(snapshot);
}

bool SoundHistory::undo()
{
    if (steps > 0 || gestures > 0)
        return false; // never in the middle of a drag
    return manager.undo();
}

bool SoundHistory::redo()
{
    if (steps > 0 || gestures > 0)
        return false;
    return manager.redo();
}

} // namespace qm
