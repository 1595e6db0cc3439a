/*
 * Stores each MPE channel's live values and which channel each key follows, so expression is
 * looked up by key. The setters only write the channel table. assignKey moves keys between
 * following a channel and holding a frozen snapshot in keptValues.
 */
#include "engine/frame/NoteExpression.h"

#include <algorithm>

namespace qm {

namespace {
constexpr int kKeys = 128;
constexpr int32_t kMaxQ15 = 32767;

bool validKey(int key) { return key >= 0 && key < kKeys; }
} // namespace

// Assigning a value-initialised object resets all three tables and the used flag at once.
void NoteExpression::reset() { *this = NoteExpression {}; }

void NoteExpression::assignKey(int key, int channel)
{
    if (!validKey(key))
        return;
    const auto k = static_cast<size_t>(key);
    // The key first drops any old channel and snapshot. With an invalid channel, it ends as a
    // plain note with neutral values.
    keptValues[k] = {};
    keyChannel[k] = 0;
    if (!validChannel(channel))
        return;
    // A channel drives at most one key. Any other key on it gets a snapshot of the channel's
    // current values and stops following.
    for (size_t other = 0; other < keyChannel.size(); ++other)
        if (keyChannel[other] == channel)
        {
            keptValues[other] = channels[static_cast<size_t>(channel)];
            keyChannel[other] = 0;
        }
    keyChannel[k] = static_cast<uint8_t>(channel);
    used = true;
}

void NoteExpression::setPitch(int channel, int32_t pitch)
{
    if (validChannel(channel))
        channels[static_cast<size_t>(channel)].pitch = pitch;
}

void NoteExpression::setPressure(int channel, int32_t pressure)
{
    if (validChannel(channel))
        channels[static_cast<size_t>(channel)].pressure = std::clamp(pressure, 0, kMaxQ15);
}

void NoteExpression::setSlide(int channel, int32_t slide)
{
    if (validChannel(channel))
        channels[static_cast<size_t>(channel)].slide = std::clamp(slide, 0, kMaxQ15);
}

NoteExpression::Values NoteExpression::forKey(int key) const
{
    if (!validKey(key))
        return {};
    const auto k = static_cast<size_t>(key);
    // A following key reads the live channel. Any other key reads its snapshot, which is neutral
    // for a key never assigned.
    return keyChannel[k] != 0 ? channels[keyChannel[k]] : keptValues[k];
}

} // namespace qm
