// Reading and writing a parameter slot from a thread other than the one that
// writes it. The slots are plain floats written without a lock; a relaxed
// atomic access compiles to the same single load or store on our targets but
// cannot be torn or cached by the compiler, and ThreadSanitizer sees it as the
// intended lock-free hand-over.
#pragma once

namespace qm {

inline float loadSlot(const float& slot)
{
    float value;
    __atomic_load(&slot, &value, __ATOMIC_RELAXED);
    return value;
}

inline void storeSlot(float& slot, float value) { __atomic_store(&slot, &value, __ATOMIC_RELAXED); }

inline int loadIntSlot(const float& slot) { return static_cast<int>(loadSlot(slot)); }
inline bool loadSwitchSlot(const float& slot) { return loadSlot(slot) >= 0.5f; }

} // namespace qm
