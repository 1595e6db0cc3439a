#include "WaveSetCache.h"

#include "TableNumbers.h"

#include <algorithm>

namespace qm {

class WaveSetCache
{
};

WaveSetCache& waveSetCache()
{
    static WaveSetCache cache;
    return cache;
}

std::shared_ptr<const WaveSet> getRomWaveSet(WaveSetCache&, int model, int table, int bits, bool legacy)
{
    auto set = std::make_shared<WaveSet>();
    set->model = std::clamp(model, 0, 2);
    set->bits = std::clamp(bits, 0, 2);
    set->table = table < 0 ? -1 : clampTable(set->model, table);
    set->legacy = set->table > 32 ? false : legacy;
    return set;
}

std::shared_ptr<const WaveSet> getUserWaveSet(WaveSetCache&, const int8_t*, int bits)
{
    auto set = std::make_shared<WaveSet>();
    set->model = 2;
    set->table = 32;
    set->bits = std::clamp(bits, 0, 2);
    return set;
}

} // namespace qm
