// Publishes wave sets to the audio thread and keeps the ones an engine has
// just replaced alive until no block render can still hold them. The audio
// thread reads a published set through a plain pointer, with no lock and no
// reference count, for the length of a render; the thread that replaced the
// set keeps it, and frees it (a pool of several megabytes) once the render
// that may hold it is over.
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

// One published wave set. Other threads take a shared reference under a
// lock; the audio thread reads the plain pointer, which stays valid until the
// end of the render it was read in (RetiredWaveSets keeps a replaced set
// until then).
class PublishedWaveSet
{
public:
    // Publishing thread: makes `next` the published set and returns the one
    // it replaces, to be retired.
    std::shared_ptr<const WaveSet> replace(std::shared_ptr<const WaveSet> next)
    {
        std::lock_guard<std::mutex> lock(mutex);
        owner.swap(next);
        view.store(owner.get());
        return next;
    }

    // Any thread but the audio thread.
    std::shared_ptr<const WaveSet> shared() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return owner;
    }

    // Audio thread, inside a render (RenderEpoch::Scope).
    const WaveSet* forRender() const { return view.load(); }

private:
    mutable std::mutex mutex; // never taken on the audio thread
    std::shared_ptr<const WaveSet> owner;
    std::atomic<const WaveSet*> view { nullptr };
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
