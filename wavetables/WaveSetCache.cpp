/*
 * Keeps built wave sets in a map under 32-bit keys, with a list giving the use order, both guarded
 * by one mutex. getRomWaveSet and getUserWaveSet normalise their settings, derive a key, return
 * the cached set on a hit and otherwise build outside the lock and insert, which may evict the
 * least recently used entries. ROM keys pack the settings into bit fields; user keys pack part of
 * an FNV-1a hash of the table bytes with a flag bit.
 */
#include "wavetables/WaveSetCache.h"

#include "wavetables/TableNumbers.h"
#include "wavetables/WaveSetBuilder.h"

#include <algorithm>

namespace qm {

namespace {

constexpr uint32_t kUserKeyFlag = 1u << 30;
constexpr uint32_t kUserHashMask = 16777200; // hash bits 0..19 at key bits 4..23
constexpr uint32_t kFnvOffsetBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

} // namespace

std::shared_ptr<const WaveSet> WaveSetCache::find(uint32_t key, bool refresh)
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = sets.find(key);
    if (found == sets.end())
        return {};
    // User sets are looked up without refresh, so a hit leaves them at their place in the use
    // order.
    if (refresh)
    {
        const auto position = std::find(useOrder.begin(), useOrder.end(), key);
        // splice relinks the existing node to the newest end without copying.
        useOrder.splice(useOrder.end(), useOrder, position);
    }
    return found->second;
}

void WaveSetCache::insert(uint32_t key, std::shared_ptr<const WaveSet> set)
{
    // Sets leaving the cache are released after the mutex, so freeing a
    // multi-megabyte pool never holds up another engine's lookup.
    std::vector<std::shared_ptr<const WaveSet>> released;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // operator[] makes an empty slot for a new key; the old value, empty or not, goes to
        // released.
        auto& slot = sets[key];
        released.push_back(std::move(slot));
        slot = std::move(set);

        // A key stored meanwhile by another engine keeps a single place in
        // the use order, so the list and the map always hold the same keys.
        const auto position = std::find(useOrder.begin(), useOrder.end(), key);
        if (position != useOrder.end())
            useOrder.splice(useOrder.end(), useOrder, position);
        else
            useOrder.push_back(key);

        // Front keys are always in the map, since list and map hold the same keys; the new key
        // sits at the back, so it is not the one evicted.
        while (useOrder.size() > kCapacity)
        {
            const auto oldest = sets.find(useOrder.front());
            released.push_back(std::move(oldest->second));
            sets.erase(oldest);
            useOrder.pop_front();
        }
    }
}

std::vector<uint32_t> WaveSetCache::keysInUseOrder() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return { useOrder.begin(), useOrder.end() };
}

WaveSetCache& waveSetCache()
{
    // A function-local static, initialised once even under concurrent first calls.
    static WaveSetCache cache;
    return cache;
}

uint32_t fnv1a(const uint8_t* bytes, size_t count)
{
    uint32_t hash = kFnvOffsetBasis;
    for (size_t i = 0; i < count; ++i)
    {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
    return hash;
}

uint32_t romWaveSetKey(int model, int table, int bits, bool legacy)
{
    // table + 1 fills bits 4..10, so the upper request (-1) gives 0; model 1, table 5, bits 2
    // without legacy gives 2 | 96 | 65536 = 65634.
    return static_cast<uint32_t>(bits) | (static_cast<uint32_t>(model) << 16)
        | (static_cast<uint32_t>(legacy ? 1 : 0) << 24) | (static_cast<uint32_t>(table + 1) << 4);
}

uint32_t userWaveSetKey(const int8_t* userTable, int bits)
{
    const uint32_t hash = fnv1a(reinterpret_cast<const uint8_t*>(userTable), kUserWaveBytes);
    // Hash bits 0..19 go to key bits 4..23 and bit 30 marks a user key, a bit no ROM key sets
    // after clamping.
    return static_cast<uint32_t>(bits) | ((hash << 4) & kUserHashMask) | kUserKeyFlag;
}

std::shared_ptr<const WaveSet> getRomWaveSet(WaveSetCache& cache, int model, int table, int bits, bool legacy)
{
    model = std::clamp(model, 0, 2);
    bits = std::clamp(bits, 0, 2);
    // The upper request skips clampTable, which would turn -1 into 0.
    if (table != kUpperTable)
        table = clampTable(model, table);
    if (table > kUserTable)
        legacy = false; // the extra tables have no Legacy ROM form

    const uint32_t key = romWaveSetKey(model, table, bits, legacy);
    if (auto set = cache.find(key, true))
        return set;
    // Built without the lock, so concurrent callers may build the same set.
    auto set = buildRomWaveSet(model, table, bits, legacy);
    cache.insert(key, set);
    return set;
}

std::shared_ptr<const WaveSet> getUserWaveSet(WaveSetCache& cache, const int8_t* userTable, int bits)
{
    bits = std::clamp(bits, 0, 2);
    const uint32_t key = userWaveSetKey(userTable, bits);
    if (auto set = cache.find(key, false))
        return set;
    auto set = buildUserWaveSet(userTable, bits);
    cache.insert(key, set);
    return set;
}

} // namespace qm
