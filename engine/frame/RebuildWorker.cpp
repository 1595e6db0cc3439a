/*
 * Runs the job on its own thread once per wake-up. The request and stop flags are shared under one
 * mutex and signalled through a condition variable. The destructor sets stop, wakes the thread and
 * joins it.
 */
#include "engine/frame/RebuildWorker.h"

namespace qm {

RebuildWorker::RebuildWorker(std::function<void()> jobToRun) : job(std::move(jobToRun)), thread([this] { run(); }) {}

RebuildWorker::~RebuildWorker()
{
    {
        std::lock_guard<std::mutex> lock(workerMutex);
        stopWorker = true;
    }
    workerWake.notify_one();
    thread.join();
}

void RebuildWorker::request()
{
    {
        std::lock_guard<std::mutex> lock(workerMutex);
        rebuildRequested = true;
        ++requests;
    }
    workerWake.notify_one();
}

bool RebuildWorker::tryRequest()
{
    {
        std::unique_lock<std::mutex> lock(workerMutex, std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        rebuildRequested = true;
        ++requests;
    }
    workerWake.notify_one();
    return true;
}

uint32_t RebuildWorker::requestCount() const
{
    std::lock_guard<std::mutex> lock(workerMutex);
    return requests;
}

void RebuildWorker::run()
{
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(workerMutex);
            // The predicate covers spurious wake-ups and requests made before the wait began. Stop
            // takes precedence over a pending request.
            workerWake.wait(lock, [this] { return stopWorker || rebuildRequested; });
            if (stopWorker)
                return;
            // The flag clears before the job runs outside the lock, so any requests arriving
            // during the job cause one more run.
            rebuildRequested = false;
        }
        job();
    }
}

} // namespace qm
