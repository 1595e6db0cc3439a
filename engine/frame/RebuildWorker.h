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

    // Sets the request flag under the worker mutex and wakes the thread.
    void request();

    // The audio thread's request: the same, unless the worker holds its
    // mutex at this moment; then nothing happens and it returns false, and
    // the caller asks again later. Never waits.
    bool tryRequest();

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
