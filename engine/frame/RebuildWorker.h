// The engine's background thread: sleeps until asked, then runs the rebuild job
// (wave sets) off the audio thread. Requests made while a job runs coalesce
// into one more run.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace qm {

class RebuildWorker
{
public:
    explicit RebuildWorker(std::function<void()> job);
    ~RebuildWorker(); // stops and joins

    // Sets the request flag under the worker mutex and wakes the thread. Takes
    // the mutex only for the flag, so the audio thread may call it.
    void request();

    // Requests made so far (diagnostics and tests).
    uint32_t requestCount() const;

    RebuildWorker(const RebuildWorker&) = delete;
    RebuildWorker& operator=(const RebuildWorker&) = delete;

private:
    void run();

    std::function<void()> job;
    mutable std::mutex workerMutex;
    std::condition_variable workerWake;
    bool stopWorker = false;
    bool rebuildRequested = false;
    uint32_t requests = 0;
    std::thread thread; // last: starts after the fields above exist
};

} // namespace qm
