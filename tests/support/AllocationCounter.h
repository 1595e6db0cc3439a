// Counts global operator new calls made on the armed thread while a scope is
// alive, so tests can prove that audio code does not allocate. Other threads
// (an engine's worker, say) are not counted.
#pragma once

#include <atomic>
#include <cstddef>

namespace qm::test {

std::atomic<long>& allocationCount();
bool& allocationCountingArmed(); // per thread

class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter()
    {
        allocationCount() = 0;
        allocationCountingArmed() = true;
    }
    ~ScopedAllocationCounter() { allocationCountingArmed() = false; }
    long count() const { return allocationCount().load(); }
};

} // namespace qm::test
