#include "engine/frame/WaveSetRetirement.h"

namespace qm {

void RetiredWaveSets::retire(std::shared_ptr<const WaveSet> set, uint64_t epochAfterStore)
{
    // Outside a render (even epoch) nothing holds the old set; inside one, it
    // may be held until that render leaves.
    const uint64_t releasableFrom = epochAfterStore + (epochAfterStore & 1);
    std::vector<Entry> released;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (set != nullptr)
            entries.push_back({ std::move(set), releasableFrom });
        for (auto it = entries.begin(); it != entries.end();)
        {
            if (epochAfterStore >= it->releasableFrom)
            {
                released.push_back(std::move(*it));
                it = entries.erase(it);
            }
            else
                ++it;
        }
    }
    // `released` frees here, outside the mutex, on this (non-audio) thread.
}

size_t RetiredWaveSets::size() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return entries.size();
}

} // namespace qm
