#include "wavetables/KeyListMerge.h"

namespace qm {

void mergeKeyList(const KeyPair* list, MergedKeyList& merged)
{
    KeyPair sorted[MergedKeyList::kMaxPairs];
    int n = 0;

    // Insertion sort moves a pair only past pairs of a greater position, so
    // equal positions keep their list order.
    for (const KeyPair* p = list; p->position != kKeyListEnd && n < MergedKeyList::kMaxPairs; ++p)
    {
        int i = n++;
        while (i > 0 && sorted[i - 1].position > p->position)
        {
            sorted[i] = sorted[i - 1];
            --i;
        }
        sorted[i] = *p;
    }

    merged.count = 0;
    for (int i = 0; i < n; ++i)
    {
        if (merged.count > 0 && merged.pairs[merged.count - 1].position == sorted[i].position)
            merged.pairs[merged.count - 1] = sorted[i]; // the later pair wins
        else
            merged.pairs[merged.count++] = sorted[i];
    }
}

int32_t bisectionFraction(int lowPos, int highPos, int wave)
{
    int32_t lowWeight = 0;
    int32_t highWeight = 65536;

    // The interval halves every round, so 32 rounds cover any position range.
    for (int round = 0; round < 32; ++round)
    {
        const int midPos = (lowPos + highPos) >> 1;
        const int32_t midWeight = (lowWeight + highWeight) >> 1;
        if (wave == midPos)
            return midWeight;
        if (wave > midPos)
        {
            if (wave == highPos)
                return highWeight;
            lowPos = midPos;
            lowWeight = midWeight;
        }
        else
        {
            if (wave == lowPos)
                return lowWeight;
            highPos = midPos;
            highWeight = midWeight;
        }
    }
    return lowWeight;
}

} // namespace qm
