// Reading a stored key list into the ordered form that interpolation walks.
#pragma once

#include "wavetables/RomWaves.h"

namespace qm {

// A key list sorted by position, one pair per position.
struct MergedKeyList
{
    static constexpr int kMaxPairs = 128;
    KeyPair pairs[kMaxPairs];
    int count = 0;
};

// Reads `list` up to its end marker, sorts it by position (stable) and keeps,
// of pairs with equal position, the one that came later in the list.
void mergeKeyList(const KeyPair* list, MergedKeyList& merged);

// Fraction (0..65536) of the way from the key at lowPos to the key at highPos
// for a wave strictly between them, found by halving the interval: the
// weights of the refined models.
int32_t bisectionFraction(int lowPos, int highPos, int wave);

} // namespace qm
