// Watches what the armed thread does while a scope is alive: heap
// allocations (malloc and everything built on it, operator new included),
// mutex acquisitions (and whether one had to wait for another thread), and
// blocking waits (condition variables, semaphores, sleeps). A plug-in loaded
// into the test process is seen too: its calls resolve to the interposers of
// the test program. Other threads are not counted.
//
// Linked only into test programs that opt in (see tests/CMakeLists.txt);
// compiled out under ThreadSanitizer, which intercepts the same functions.
#pragma once

#include <ostream>

namespace qm::test {

struct RealtimeCounts
{
    long allocations = 0;    // malloc, calloc, realloc, aligned allocations
    long mutexLocks = 0;     // pthread_mutex_lock and successful trylocks
    long waitingLocks = 0;   // pthread_mutex_lock alone: the calls that wait while another thread holds the mutex
    long contendedLocks = 0; // locks found held by another thread
    long blockingWaits = 0;  // condition variable and semaphore waits, sleeps, yields

    RealtimeCounts& operator+=(const RealtimeCounts& o)
    {
        allocations += o.allocations;
        mutexLocks += o.mutexLocks;
        waitingLocks += o.waitingLocks;
        contendedLocks += o.contendedLocks;
        blockingWaits += o.blockingWaits;
        return *this;
    }

    RealtimeCounts operator-(const RealtimeCounts& o) const
    {
        return { allocations - o.allocations, mutexLocks - o.mutexLocks, waitingLocks - o.waitingLocks,
                 contendedLocks - o.contendedLocks, blockingWaits - o.blockingWaits };
    }
};

std::ostream& operator<<(std::ostream& os, const RealtimeCounts& c);

// False where the interposers are compiled out (ThreadSanitizer builds).
bool realtimeWatchAvailable();

class ScopedRealtimeWatch
{
public:
    ScopedRealtimeWatch();
    ~ScopedRealtimeWatch();
    RealtimeCounts counts() const; // since construction

    ScopedRealtimeWatch(const ScopedRealtimeWatch&) = delete;
    ScopedRealtimeWatch& operator=(const ScopedRealtimeWatch&) = delete;

private:
    RealtimeCounts start;
    bool wasArmed;
};

} // namespace qm::test
