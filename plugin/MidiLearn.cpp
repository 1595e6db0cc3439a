/*
 * Links MIDI controllers to parameter rows through per-controller atomics shared by two threads.
 * On the audio thread, handleController writes the engine slot at once and leaves the raw value in
 * pendingValue, and reapplyPending stamps it over each block until the tree catches up. On the
 * message thread, applyPending (the timer, or a caller between blocks) moves the tree parameter
 * inside a change gesture and clears the pending value only if no newer one arrived meanwhile. A
 * learn is handed from the message thread to the audio thread through `learning`, and announced
 * back through `learned`.
 */
#include "plugin/MidiLearn.h"

#include "engine/frame/ParamSlots.h"

namespace qm {

namespace {
// Marks an empty entry in rowOfController, pendingValue, `learning` and `learned`; the checks test
// for this value or for any negative one.
constexpr int kNone = -1;
// Divisor that maps a controller value to 0..1, so 127 gives 1.0 and 64 gives about 0.504.
constexpr float kMaxControllerValue = 127.0f;
} // namespace

// `slots` is indexed by row, so it needs at least kNumParams entries. A row whose id is not in the
// tree keeps a null parameter; its controller still consumes its messages, but nothing is moved in
// the tree.
MidiLearn::MidiLearn(juce::AudioProcessorValueTreeState& tree, float* engineSlots) : slots(engineSlots)
{
    // The stores give each atomic a defined empty start.
    for (auto& r : rowOfController)
        r.store(kNone);
    for (auto& v : pendingValue)
        v.store(kNone);
    for (int i = 0; i < kNumParams; ++i)
        parameters[static_cast<size_t>(i)] = tree.getParameter(paramDefs[i].id);
    // Without a message manager no timer runs, so the tree moves only when applyPending is called
    // by hand.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimerHz(kApplyHz);
}

MidiLearn::~MidiLearn()
{
    // The timer stops first so that no callback can open a gesture after endGestures has closed
    // them all.
    stopTimer();
    endGestures();
}

// The list is in ascending controller order, with one entry per assigned controller.
ControllerAssignments MidiLearn::assignments() const
{
    ControllerAssignments list;
    for (int c = 0; c < kControllers; ++c)
        if (const int row = rowOfController[static_cast<size_t>(c)].load(); row >= 0)
            list.push_back({ c, row });
    return list;
}

void MidiLearn::setAssignments(const ControllerAssignments& list)
{
    // Open gestures belong to the old rows, so they close before any row changes.
    endGestures();
    for (auto& r : rowOfController)
        r.store(kNone);
    for (auto& v : pendingValue) // a value waiting for a row that may now be another
        v.store(kNone);
    // Invalid entries are skipped without notice. Clearing the row's earlier controller keeps one
    // controller per row: if the list gives row 5 to controller 10 and then to 20, only 20 keeps
    // it.
    for (const auto& a : list)
        if (isLearnableController(a.controller) && a.row >= 0 && a.row < kNumParams)
        {
            clearController(controllerOf(a.row));
            rowOfController[static_cast<size_t>(a.controller)].store(a.row);
        }
    // One change is counted per call, even for an empty list.
    ++changes;
}

// A linear scan; the lowest controller holding the row wins.
int MidiLearn::controllerOf(int row) const
{
    for (int c = 0; c < kControllers; ++c)
        if (rowOfController[static_cast<size_t>(c)].load(std::memory_order_relaxed) == row)
            return c;
    return kNone;
}

void MidiLearn::clearController(int controller)
{
    if (controller >= 0 && controller < kControllers)
        rowOfController[static_cast<size_t>(controller)].store(kNone);
}

void MidiLearn::forget(int row)
{
    // Learning stops even when the row has no controller yet; in that case the method returns
    // without calling onPlayerChange.
    if (row == learningRow())
        stopLearning();
    const int controller = controllerOf(row);
    if (controller < 0)
        return;
    clearController(controller);
    // The pending value is dropped so that applyPending does not move the parameter after the row
    // is forgotten.
    pendingValue[static_cast<size_t>(controller)].store(kNone);
    ++changes;
    if (onPlayerChange)
        onPlayerChange();
}

void MidiLearn::forgetAll()
{
    stopLearning();
    setAssignments({});
    // onPlayerChange is called even when nothing was assigned.
    if (onPlayerChange)
        onPlayerChange();
}

// Rows outside 0..kNumParams-1 are ignored. A new row replaces any row that was still waiting to
// learn.
void MidiLearn::startLearning(int row)
{
    if (row < 0 || row >= kNumParams)
        return;
    learning.store(row);
    ++changes;
}

void MidiLearn::stopLearning()
{
    // The exchange counts a change only when a row was actually waiting.
    if (learning.exchange(kNone) != kNone)
        ++changes;
}

float MidiLearn::plainFor(int row, int value) const
{
    const auto* parameter = parameters[static_cast<size_t>(row)];
    // Without a parameter there is no conversion, so the slot keeps what loadSlot reads from it.
    if (parameter == nullptr)
        return loadSlot(slots[row]);
    // The value the tree will hold once the parameter is set to it: there is
    // no step when the tree catches up.
    const float v = static_cast<float>(value) / kMaxControllerValue;
    return parameter->convertFrom0to1(parameter->convertTo0to1(parameter->convertFrom0to1(v)));
}

bool MidiLearn::handleController(const juce::MidiMessage& m, int midiChannel)
{
    if (!m.isController() || (midiChannel > 0 && m.getChannel() != midiChannel))
        return false;
    const int controller = m.getControllerNumber();
    if (!isLearnableController(controller))
        return false;
    // The relaxed load is a cheap test. The exchange lets only one message take the waiting row,
    // so two controllers arriving together cannot both learn it.
    if (learning.load(std::memory_order_relaxed) != kNone)
        if (const int row = learning.exchange(kNone); row != kNone)
        {
            // Only an entry that holds exactly this row is cleared; other controllers' rows are
            // left as they are.
            for (auto& r : rowOfController) // the row's earlier controller lets go
            {
                int same = row;
                r.compare_exchange_strong(same, kNone);
            }
            // Overwriting also takes this controller off whatever row it moved before.
            rowOfController[static_cast<size_t>(controller)].store(row);
            // The audio thread cannot build the notice, so it leaves the controller for
            // announceLearned.
            learned.store(controller);
            ++changes;
        }
    const int row = rowOfController[static_cast<size_t>(controller)].load(std::memory_order_relaxed);
    // This test also rejects the empty value for an unassigned controller.
    if (row < 0 || row >= kNumParams)
        return false;
    const int value = m.getControllerValue();
    storeSlot(slots[row], plainFor(row, value));
    // Only the latest value per controller is kept; applyPending sets the tree to the newest value
    // only.
    pendingValue[static_cast<size_t>(controller)].store(value);
    return true;
}

void MidiLearn::reapplyPending()
{
    // Controllers from kFirstModeController up are never reapplied here or moved in applyPending.
    for (int c = 0; c < kFirstModeController; ++c)
    {
        const int value = pendingValue[static_cast<size_t>(c)].load(std::memory_order_relaxed);
        if (value < 0)
            continue;
        const int row = rowOfController[static_cast<size_t>(c)].load(std::memory_order_relaxed);
        if (row >= 0 && row < kNumParams)
            storeSlot(slots[row], plainFor(row, value));
    }
}

void MidiLearn::applyPending()
{
    announceLearned();
    const juce::uint32 now = juce::Time::getMillisecondCounter();
    for (int c = 0; c < kFirstModeController; ++c)
    {
        auto& pending = pendingValue[static_cast<size_t>(c)];
        int value = pending.load();
        // Controllers with nothing pending are skipped.
        if (value < 0)
            continue;
        const int row = rowOfController[static_cast<size_t>(c)].load();
        if (row >= 0 && row < kNumParams)
            if (auto* parameter = parameters[static_cast<size_t>(row)])
            {
                const auto r = static_cast<size_t>(row);
                if (!gestureOpen[r])
                {
                    parameter->beginChangeGesture();
                    gestureOpen[r] = true;
                }
                // The raw value becomes the normalized value, for example 127 becomes 1.0.
                // lastMove restarts the rest timer.
                parameter->setValueNotifyingHost(static_cast<float>(value) / kMaxControllerValue);
                lastMove[r] = now;
            }
        // A newer value that came meanwhile stays for the next call.
        pending.compare_exchange_strong(value, kNone);
    }
    for (int row = 0; row < kNumParams; ++row)
    {
        const auto r = static_cast<size_t>(row);
        // The unsigned subtraction survives the counter wrapping round: now 100 and lastMove
        // 4294967196 give 200 ms.
        if (gestureOpen[r] && now - lastMove[r] >= kGestureRestMs)
        {
            gestureOpen[r] = false;
            // A gesture opens only for a parameter that is not null, so this call has a target.
            parameters[r]->endChangeGesture();
        }
    }
}

// Closes each open gesture immediately, whatever its rest time.
void MidiLearn::endGestures()
{
    for (int row = 0; row < kNumParams; ++row)
        if (gestureOpen[static_cast<size_t>(row)])
        {
            gestureOpen[static_cast<size_t>(row)] = false;
            parameters[static_cast<size_t>(row)]->endChangeGesture();
        }
}

void MidiLearn::announceLearned()
{
    // The exchange announces each learn once.
    const int controller = learned.exchange(kNone);
    if (controller < 0)
        return;
    const int row = rowOfController[static_cast<size_t>(controller)].load();
    // A row forgotten before the timer ran gives no notice.
    if (row < 0)
        return;
    notice = assignmentNotice(controller, row);
    ++notices;
    ++changes;
    if (onPlayerChange)
        onPlayerChange();
}

} // namespace qm
