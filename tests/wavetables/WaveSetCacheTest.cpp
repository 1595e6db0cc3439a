/*
 * Tests the cache of built wave sets: how ROM and user settings pack into 32-bit keys, how
 * getRomWaveSet clamps its settings and shares one set per key, and an eight-entry
 * least-recently-used order that keysInUseOrder reports oldest first. Sets are handed out as
 * shared_ptr, so a set pushed out of the cache lives on while a caller holds it. The last test
 * checks that waveSetCache is a single object across calls and threads.
 */
#include "wavetables/WaveSetCache.h"
#include "wavetables/WaveInterpolation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace qm::test {

namespace {

// A bits request of 7 comes back as this value, so 2 is the highest resolution accepted.
constexpr int kClean = 2;

TEST(WaveSetCache, RomKeysPackTheSettings)
{
    // From these cases: bits sit in the low 4 bits, table + 1 from bit 4, model from bit 16 and
    // legacy at bit 24. For (2, 5, 1, true) that gives 1 | 6<<4 | 2<<16 | 1<<24. The upper table
    // -1 packs as 0 in its field.
    EXPECT_EQ(qm::romWaveSetKey(2, 5, 1, true), 1u | (2u << 16) | (1u << 24) | (6u << 4));
    EXPECT_EQ(qm::romWaveSetKey(0, -1, 0, false), 0u); // the upper set
    EXPECT_EQ(qm::romWaveSetKey(1, 64, 2, false), 2u | (1u << 16) | (65u << 4));
}

TEST(WaveSetCache, UserKeysUseTwentyHashBits)
{
    const uint8_t a = 'a';
    // These are the standard 32-bit FNV-1a results: one byte 'a', and the offset basis for empty
    // input.
    EXPECT_EQ(qm::fnv1a(&a, 1), 0xe40c292cu);
    EXPECT_EQ(qm::fnv1a(nullptr, 0), 2166136261u);

    int8_t user[qm::kUserWaveBytes];
    qm::fillDefaultUserTable(user);
    const uint32_t hash = qm::fnv1a(reinterpret_cast<const uint8_t*>(user), sizeof user);
    // The user key keeps bits in the low 4 bits, the hash's low 20 bits in bits 4 to 23, and sets
    // bit 30.
    EXPECT_EQ(qm::userWaveSetKey(user, 1), 1u | ((hash << 4) & 0xFFFFF0u) | (1u << 30));

    int8_t copy[qm::kUserWaveBytes];
    std::memcpy(copy, user, sizeof user);
    EXPECT_EQ(qm::userWaveSetKey(copy, 1), qm::userWaveSetKey(user, 1));
    // A one-byte edit, here at index 300, changes the key, so an edited table is not served the
    // old set.
    copy[300] = static_cast<int8_t>(copy[300] + 1);
    EXPECT_NE(qm::userWaveSetKey(copy, 1), qm::userWaveSetKey(user, 1));
    EXPECT_NE(qm::userWaveSetKey(user, 0), qm::userWaveSetKey(user, 1));
}

TEST(WaveSetCache, RomSetsAreClampedAndShared)
{
    qm::WaveSetCache cache;
    // Model 0's tables end at 29, so 31 is clamped, and the clamped request then shares the entry
    // of an exact request for 29.
    const auto a = qm::getRomWaveSet(cache, 0, 31, kClean, false); // "2.0" ends at 29
    EXPECT_EQ(a->table, 29);
    EXPECT_EQ(a->model, 0);
    EXPECT_EQ(qm::getRomWaveSet(cache, 0, 29, kClean, false), a);
    // Model -3 is clamped to 0, and bits 7 are clamped to kClean.
    EXPECT_EQ(qm::getRomWaveSet(cache, -3, 29, 7, false)->model, 0); // model and bits limited
    EXPECT_EQ(qm::getRomWaveSet(cache, 0, 29, 7, false)->bits, kClean);

    const auto upper = qm::getRomWaveSet(cache, 1, -1, kClean, true);
    EXPECT_EQ(upper->table, -1);
    EXPECT_TRUE(upper->legacy);
    // Only table -1 selects the upper set; other negative tables are clamped to 0.
    EXPECT_EQ(qm::getRomWaveSet(cache, 1, -7, kClean, false)->table, 0); // only -1 is the upper set
}

TEST(WaveSetCache, ExtraTablesIgnoreLegacyRom)
{
    qm::WaveSetCache cache;
    // For extra table 40 the legacy flag is dropped, so legacy on and off give the same set. Table
    // 99 clamps to 64, while ROM table 31 keeps the flag.
    const auto off = qm::getRomWaveSet(cache, 2, 40, kClean, false);
    const auto on = qm::getRomWaveSet(cache, 2, 40, kClean, true);
    EXPECT_EQ(on, off);
    EXPECT_FALSE(on->legacy);
    EXPECT_EQ(qm::getRomWaveSet(cache, 2, 99, kClean, true)->table, 64);
    EXPECT_FALSE(qm::getRomWaveSet(cache, 2, 99, kClean, true)->legacy);
    EXPECT_TRUE(qm::getRomWaveSet(cache, 2, 32 - 1, kClean, true)->legacy); // ROM tables keep it
}

// After eight inserts the hit on table 0 makes it newest, so table 1 becomes oldest and the ninth
// setting evicts it, leaving table 2 at the front.
TEST(WaveSetCache, LeastRecentlyUsedLeavesAfterEightSettings)
{
    qm::WaveSetCache cache;
    std::vector<std::shared_ptr<const qm::WaveSet>> held;
    for (int table = 0; table < 8; ++table)
        held.push_back(qm::getRomWaveSet(cache, 2, table, kClean, false));
    EXPECT_EQ(cache.keysInUseOrder().size(), 8u);

    EXPECT_EQ(qm::getRomWaveSet(cache, 2, 0, kClean, false), held[0]); // a hit refreshes table 0
    held.push_back(qm::getRomWaveSet(cache, 2, 8, kClean, false));     // the ninth evicts table 1
    const auto keys = cache.keysInUseOrder();
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys.front(), qm::romWaveSetKey(2, 2, kClean, false));
    EXPECT_EQ(keys.back(), qm::romWaveSetKey(2, 8, kClean, false));
    EXPECT_EQ(cache.find(qm::romWaveSetKey(2, 1, kClean, false), false), nullptr);

    EXPECT_EQ(qm::getRomWaveSet(cache, 2, 0, kClean, false), held[0]);
    const auto rebuilt = qm::getRomWaveSet(cache, 2, 1, kClean, false);
    // The evicted set is still owned through held[1], so the new request builds a distinct object
    // with the same content.
    EXPECT_NE(rebuilt, held[1]); // built again; the evicted one lives on while held
    EXPECT_EQ(held[1]->table, 1);
    EXPECT_EQ(rebuilt->table, 1);
}

// A user-set hit leaves its key where it was in the use order, unlike a ROM hit.
TEST(WaveSetCache, UserSetsAreNotRefreshedOnAHit)
{
    qm::WaveSetCache cache;
    int8_t user[qm::kUserWaveBytes];
    qm::fillDefaultUserTable(user);
    const auto first = qm::getUserWaveSet(cache, user, kClean);
    EXPECT_EQ(first->table, 32);
    EXPECT_EQ(first->model, 2);
    const auto rom = qm::getRomWaveSet(cache, 2, 3, kClean, false);

    int8_t same[qm::kUserWaveBytes];
    std::memcpy(same, user, sizeof user);
    EXPECT_EQ(qm::getUserWaveSet(cache, same, kClean), first); // equal tables share the set
    const auto keys = cache.keysInUseOrder();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.front(), qm::userWaveSetKey(user, kClean)); // still the oldest

    // One changed byte gives a new key and so a new set.
    same[0] = 1;
    EXPECT_NE(qm::getUserWaveSet(cache, same, kClean), first);
}

// Inserting key 7 again replaces its value and moves it to newest, giving the order 9, 7. Seven
// more keys make nine in all, so 9, now the oldest, is evicted and 7 survives.
TEST(WaveSetCache, InsertingAKeyTwiceKeepsOnePlaceInTheUseOrder)
{
    qm::WaveSetCache cache;
    auto a = std::make_shared<qm::WaveSet>();
    auto b = std::make_shared<qm::WaveSet>();
    cache.insert(7, a);
    cache.insert(9, a);
    cache.insert(7, b); // a second engine finished the same build later: it wins
    EXPECT_EQ(cache.find(7, false), b);
    EXPECT_EQ(cache.keysInUseOrder(), (std::vector<uint32_t> { 9, 7 }));
    for (uint32_t key = 100; key < 107; ++key)
        cache.insert(key, a);
    EXPECT_EQ(cache.keysInUseOrder().size(), 8u);
    EXPECT_EQ(cache.find(9, false), nullptr);
    EXPECT_EQ(cache.find(7, false), b);
}

TEST(WaveSetCache, ProcessWideCacheIsOne)
{
    // Each thread writes only its own slot, and the join comes before any slot is read.
    EXPECT_EQ(&qm::waveSetCache(), &qm::waveSetCache());
    qm::WaveSetCache* seen[4] {};
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&s] { s = &qm::waveSetCache(); });
    for (auto& t : threads)
        t.join();
    for (auto* s : seen)
        EXPECT_EQ(s, &qm::waveSetCache());
}

} // namespace

} // namespace qm::test
