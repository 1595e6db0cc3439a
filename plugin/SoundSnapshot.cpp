/*
 * Compares and merges whole-sound snapshots for undo: sameSound decides whether an edit leaves a
 * step, and applyChange replays a step's difference onto the current sound.
 */
#include "plugin/SoundSnapshot.h"

#include "library/PresetText.h"

namespace qm {

bool sameSound(const SoundSnapshot& a, const SoundSnapshot& b)
{
    return a.place == b.place && writePresetText(a.preset) == writePresetText(b.preset);
}

namespace {

bool sameTransient(const Preset& a, const Preset& b)
{
    return a.transientRef == b.transientRef && a.transientRoot == b.transientRoot && a.transientRate == b.transientRate
        && a.loopStart == b.loopStart && a.loopEnd == b.loopEnd && a.loopOn == b.loopOn;
}

} // namespace

void applyChange(SoundSnapshot& target, const SoundSnapshot& from, const SoundSnapshot& to)
{
    Preset& t = target.preset;
    const Preset& a = from.preset;
    const Preset& b = to.preset;
    // Example: a drag moved value 3 from 0.2 to 0.5, and automation later moved value 7. Undoing
    // passes 0.5 as from and 0.2 as to, so only value 3 is set back to 0.2 and value 7 keeps what
    // automation gave it.
    for (size_t i = 0; i < t.values.size(); ++i)
        if (a.values[i] != b.values[i])
            t.values[i] = b.values[i];
    if (a.name != b.name)
        t.name = b.name;
    if (a.category != b.category)
        t.category = b.category;
    if (a.hasUserWave != b.hasUserWave || a.userWave != b.userWave)
    {
        t.hasUserWave = b.hasUserWave;
        t.userWave = b.userWave;
    }
    // The transient's six fields move together, so a sample never gets another sample's root, rate
    // or loop.
    if (!sameTransient(a, b))
    {
        t.transientRef = b.transientRef;
        t.transientRoot = b.transientRoot;
        t.transientRate = b.transientRate;
        t.loopStart = b.loopStart;
        t.loopEnd = b.loopEnd;
        t.loopOn = b.loopOn;
    }
    if (from.place != to.place)
        target.place = to.place;
}

} // namespace qm
