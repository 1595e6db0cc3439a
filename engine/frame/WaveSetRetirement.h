// Keeps wave sets that an engine has just replaced alive until no block
// render can still hold them. The audio thread copies a published set for the
// length of a render; were its copy the last reference, freeing a pool of
// several megabytes would fall on the audio thread. Instead the thread that
// replaced the set keeps it and lets go once the render that may hold it is
// over.
#pragma once

#include "wavetables/WaveSet.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qm {

// Counts render entries and exits: odd while the audio thread is inside
// renderBlock. Two atomic increments per render, no lock.
class RenderEpoch
{
public:
    class Scope
    {
    public:
        explicit Scope(RenderEpoch& e) : epoch(e) { epoch.enter(); }
        ~Scope() { epoch.leave(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RenderEpoch& epoch;
    };

    void enter()
    {
        value.fetch_add(1);
        // Any set loaded after this point is the one published before it or later.
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    void leave() { value.fetch_add(1); }

    // Read after publishing a replacement.
    uint64_t read() const
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        return value.load();
    }

private:
    std::atomic<uint64_t> value { 0 };
};

class RetiredWaveSets
{
public:
    // `set` was replaced; `epochAfterStore` is the render epoch read after
    // the replacement was stored. Releases every set no render can hold.
    void retire(std::shared_ptr<const WaveSet> set, uint64_t epochAfterStore);

    // Sets kept back (tests).
    size_t size() const;

private:
    struct Entry
    {
        std::shared_ptr<const WaveSet> set;
        uint64_t releasableFrom; // epoch value from which no render holds it
    };

    mutable std::mutex mutex; // never taken on the audio thread
    std::vector<Entry> entries;
};

} // namespace qm
