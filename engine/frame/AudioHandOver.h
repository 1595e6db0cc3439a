// Hands an immutable object from the message thread to the audio thread.
// The audio thread takes the pending one with a try-lock (it never waits for
// the message thread) and keeps the one it replaces until the next publish
// frees it on the publishing thread: the audio thread never drops a last
// reference, so it never frees memory.
#pragma once

#include <memory>
#include <mutex>

namespace qm {

template <typename T> class AudioHandOver
{
public:
    // Message thread.
    void publish(std::shared_ptr<const T> next)
    {
        std::shared_ptr<const T> released;
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = std::move(retired);
            pending = std::move(next);
        }
        // `released` frees here, outside the lock.
    }

    // Any thread: the latest published.
    std::shared_ptr<const T> published() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return pending;
    }

    // Audio thread: the object to use now; a newer one is taken when the
    // lock is free, otherwise on a later call.
    const T* take()
    {
        std::unique_lock<std::mutex> lock(mutex, std::try_to_lock);
        if (lock.owns_lock() && pending != current)
        {
            // Between two publishes at most one replacement happens, so the
            // retired slot is always free here.
            retired = std::move(current);
            current = pending;
        }
        return current.get();
    }

private:
    std::shared_ptr<const T> pending;
    std::shared_ptr<const T> retired;
    std::shared_ptr<const T> current; // audio thread only
    mutable std::mutex mutex;
};

} // namespace qm
