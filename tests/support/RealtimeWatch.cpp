/*
 * Interposes the C allocation, mutex, wait and sleep functions of the process: each wrapper bumps
 * the calling thread's counters when that thread is armed, then calls the real function.
 * ScopedRealtimeWatch arms its thread and records the counters at construction, counts() subtracts
 * that snapshot, and the destructor restores the previous armed state, so watches can nest. Under
 * ThreadSanitizer the wrappers are left out and only the scope bookkeeping remains.
 */
#include "RealtimeWatch.h"

#if defined(__SANITIZE_THREAD__)
#define QUENMORA_REALTIME_WATCH 0
#else
#define QUENMORA_REALTIME_WATCH 1
#endif

#if QUENMORA_REALTIME_WATCH
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#endif

namespace qm::test {

namespace {
// Per thread, so a test reads exactly what its own thread did. Plain
// thread-locals of the executable live in static TLS: reading them never
// allocates, which matters inside malloc.
thread_local bool armed = false;
thread_local RealtimeCounts counted;
} // namespace

std::ostream& operator<<(std::ostream& os, const RealtimeCounts& c)
{
    return os << c.allocations << " allocations, " << c.mutexLocks << " mutex locks (" << c.waitingLocks
              << " that would wait, " << c.contendedLocks << " contended), " << c.blockingWaits << " blocking waits";
}

bool realtimeWatchAvailable() { return QUENMORA_REALTIME_WATCH != 0; }

// Saving the counters rather than zeroing them leaves an enclosing watch's totals intact.
// Restoring wasArmed instead of clearing it keeps an outer watch armed after an inner one ends.
ScopedRealtimeWatch::ScopedRealtimeWatch() : start(counted), wasArmed(armed) { armed = true; }
ScopedRealtimeWatch::~ScopedRealtimeWatch() { armed = wasArmed; }
RealtimeCounts ScopedRealtimeWatch::counts() const { return counted - start; }

} // namespace qm::test

#if QUENMORA_REALTIME_WATCH

using qm::test::armed;
using qm::test::counted;

extern "C"
{
    // These are glibc's own allocator entry points: calling them directly means the malloc
    // wrappers never need dlsym to find the real function.
    void* __libc_malloc(size_t);
    void* __libc_calloc(size_t, size_t);
    void* __libc_realloc(void*, size_t);
    void* __libc_memalign(size_t, size_t);
}

namespace {

// RTLD_NEXT finds the definition that follows this program in lookup order, which is the library's
// real function rather than the wrapper below. A version string asks dlvsym for that exact symbol
// version.
template <typename Function> Function nextSymbol(const char* name, const char* version = nullptr)
{
    void* symbol = version != nullptr ? dlvsym(RTLD_NEXT, name, version) : dlsym(RTLD_NEXT, name);
    if (symbol == nullptr)
        std::abort(); // the test program cannot run without the real function
    return reinterpret_cast<Function>(symbol);
}

// Resolved on first use; dlsym itself locks with glibc's internal locks only.
#define QM_REAL(name, type, ...) static const auto real = nextSymbol<type>(name, ##__VA_ARGS__)

inline void countWait()
{
    if (armed)
        ++counted.blockingWaits;
}

} // namespace

extern "C"
{

    // Reads and writes only thread-locals before forwarding, so counting adds no allocation or
    // lock of its own.
    void* malloc(size_t size)
    {
        if (armed)
            ++counted.allocations;
        return __libc_malloc(size);
    }

    void* calloc(size_t count, size_t size)
    {
        if (armed)
            ++counted.allocations;
        return __libc_calloc(count, size);
    }

    void* realloc(void* p, size_t size)
    {
        if (armed)
            ++counted.allocations;
        return __libc_realloc(p, size);
    }

    void* memalign(size_t alignment, size_t size)
    {
        if (armed)
            ++counted.allocations;
        return __libc_memalign(alignment, size);
    }

    // Both aligned forms go through memalign, so each such allocation is counted once.
    void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

    int posix_memalign(void** out, size_t alignment, size_t size)
    {
        void* p = memalign(alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *out = p;
        return 0;
    }

    // The real functions are resolved on the first call, armed or not. An armed call counts one
    // lock and one waiting lock, then tries the real trylock, not the wrapper below, so nothing is
    // counted twice. EBUSY means another thread holds the mutex, so the call also counts as
    // contended and blocks in the real lock.
    int pthread_mutex_lock(pthread_mutex_t* mutex)
    {
        using Lock = int (*)(pthread_mutex_t*);
        QM_REAL("pthread_mutex_lock", Lock);
        if (!armed)
            return real(mutex);
        static const auto tryLock = nextSymbol<Lock>("pthread_mutex_trylock");
        ++counted.mutexLocks;
        ++counted.waitingLocks;
        const int tried = tryLock(mutex);
        if (tried != EBUSY)
            return tried;
        ++counted.contendedLocks;
        return real(mutex);
    }

    // Only a trylock that acquires the mutex counts; a busy one never waits, so it adds nothing.
    int pthread_mutex_trylock(pthread_mutex_t* mutex)
    {
        using Lock = int (*)(pthread_mutex_t*);
        QM_REAL("pthread_mutex_trylock", Lock);
        const int result = real(mutex);
        if (armed && result == 0)
            ++counted.mutexLocks;
        return result;
    }

    // Counted before the call, whether or not the wait then blocks.
    int pthread_cond_wait(pthread_cond_t* cond, pthread_mutex_t* mutex)
    {
        using Wait = int (*)(pthread_cond_t*, pthread_mutex_t*);
        QM_REAL("pthread_cond_wait", Wait, "GLIBC_2.3.2");
        countWait();
        return real(cond, mutex);
    }

    int pthread_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* until)
    {
        using Wait = int (*)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*);
        QM_REAL("pthread_cond_timedwait", Wait, "GLIBC_2.3.2");
        countWait();
        return real(cond, mutex, until);
    }

    int pthread_cond_clockwait(pthread_cond_t* cond, pthread_mutex_t* mutex, clockid_t clock,
                               const struct timespec* until)
    {
        using Wait = int (*)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);
        QM_REAL("pthread_cond_clockwait", Wait);
        countWait();
        return real(cond, mutex, clock, until);
    }

    int sem_wait(sem_t* semaphore)
    {
        using Wait = int (*)(sem_t*);
        QM_REAL("sem_wait", Wait);
        countWait();
        return real(semaphore);
    }

    int sem_timedwait(sem_t* semaphore, const struct timespec* until)
    {
        using Wait = int (*)(sem_t*, const struct timespec*);
        QM_REAL("sem_timedwait", Wait);
        countWait();
        return real(semaphore, until);
    }

    int nanosleep(const struct timespec* duration, struct timespec* remaining)
    {
        using Sleep = int (*)(const struct timespec*, struct timespec*);
        QM_REAL("nanosleep", Sleep);
        countWait();
        return real(duration, remaining);
    }

    int clock_nanosleep(clockid_t clock, int flags, const struct timespec* duration, struct timespec* remaining)
    {
        using Sleep = int (*)(clockid_t, int, const struct timespec*, struct timespec*);
        QM_REAL("clock_nanosleep", Sleep);
        countWait();
        return real(clock, flags, duration, remaining);
    }

    int usleep(useconds_t microseconds)
    {
        using Sleep = int (*)(useconds_t);
        QM_REAL("usleep", Sleep);
        countWait();
        return real(microseconds);
    }

    // A yield gives the processor away, so it counts as a blocking wait like the sleeps.
    int sched_yield()
    {
        using Yield = int (*)();
        QM_REAL("sched_yield", Yield);
        countWait();
        return real();
    }

} // extern "C"

#endif
