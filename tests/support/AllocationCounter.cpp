/*
 * Replaces global operator new and delete with malloc and free. Each allocation made on a thread
 * whose armed flag is set adds one to a count shared by all threads. ScopedAllocationCounter
 * resets that count before arming its own thread.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace qm::test {

std::atomic<long>& allocationCount()
{
    static std::atomic<long> count { 0 };
    return count;
}

bool& allocationCountingArmed()
{
    thread_local bool armed = false;
    return armed;
}

} // namespace qm::test

namespace {
void* countedAllocation(std::size_t size)
{
    if (qm::test::allocationCountingArmed())
        ++qm::test::allocationCount();
    // A zero-byte request asks malloc for one byte, so a success never yields null. A null result
    // is thrown as std::bad_alloc, which the nothrow forms turn back into null.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocation(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocation(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
