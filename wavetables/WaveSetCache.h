// Process-wide cache of built wave sets, shared by every engine in the
// process: at most eight sets, the least recently used one leaves first. The
// mutex is held only for lookups and inserts, never during a build, so two
// engines may build the same set at once; the later insert wins.
#pragma once

#include "wavetables/WaveSet.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qm {

class WaveSetCache
{
public:
    static constexpr size_t kCapacity = 8;

    // The set stored under key, or empty. A hit moves the key to the most
    // recently used end when `refresh` is set (ROM sets, not user sets).
    std::shared_ptr<const WaveSet> find(uint32_t key, bool refresh);

    // Stores the set (replacing one stored meanwhile under the same key),
    // marks it most recently used and drops the oldest beyond the capacity.
    void insert(uint32_t key, std::shared_ptr<const WaveSet> set);

    // Keys from least to most recently used (diagnostics and tests).
    std::vector<uint32_t> keysInUseOrder() const;

private:
    mutable std::mutex mutex;
    std::map<uint32_t, std::shared_ptr<const WaveSet>> sets;
    std::list<uint32_t> useOrder; // oldest first
};

WaveSetCache& waveSetCache();

// Cache keys: the settings of a ROM set, or the resolution and 20 bits of
// the FNV-1a hash of a user table.
uint32_t romWaveSetKey(int model, int table, int bits, bool legacy);
uint32_t userWaveSetKey(const int8_t* userTable, int bits);
uint32_t fnv1a(const uint8_t* bytes, size_t count);

// table -1 requests the upper set ("Upper Waves").
std::shared_ptr<const WaveSet> getRomWaveSet(WaveSetCache& cache, int model, int table, int bits, bool legacy);
std::shared_ptr<const WaveSet> getUserWaveSet(WaveSetCache& cache, const int8_t* userTable, int bits);

} // namespace qm
