// The pitch of every key when the keyboard plays a tuning other than twelve
// equal steps: what each key adds to its twelve-equal pitch, and whether it
// sounds at all. No table (a null pointer) is twelve equal.
#pragma once

#include "params/ParamValues.h"

#include <array>
#include <cstdint>

namespace qm {

struct KeyTuning
{
    static constexpr int kKeys = 128;

    // Pitch units added to key * kPitchUnitsPerSemitone.
    std::array<int32_t, kKeys> offsets {};
    // False: the key is unmapped and starts no voice.
    std::array<bool, kKeys> sounds {};
    // False: the offsets give absolute pitches (a keyboard map's reference
    // frequency) and Master Tune does not move them.
    bool followsMasterTune = true;
};

// The pitch a key plays under a table (null: twelve equal). Keys outside
// the keyboard, which the arpeggiator's octaves can reach, keep their
// twelve-equal pitch.
inline int32_t keyPitch(const KeyTuning* tuning, int key)
{
    const int32_t equal = key * kPitchUnitsPerSemitone;
    if (tuning == nullptr || key < 0 || key >= KeyTuning::kKeys)
        return equal;
    return equal + tuning->offsets[static_cast<size_t>(key)];
}

inline bool keySounds(const KeyTuning* tuning, int key)
{
    return tuning == nullptr || key < 0 || key >= KeyTuning::kKeys || tuning->sounds[static_cast<size_t>(key)];
}

} // namespace qm
