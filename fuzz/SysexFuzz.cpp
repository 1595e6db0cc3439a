// System Exclusive dumps as a .syx file holds them.
#include "fuzz/FuzzSupport.h"
#include "library/SysexImport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<qm::Preset> presets;
    const int count = qm::importSysex(data, size, presets);
    // The returned count must match the presets actually added, and presets only ever come in
    // pairs.
    QMFUZZ_CHECK(count == static_cast<int>(presets.size()) && count % 2 == 0);
    // For every preset, the eight parameters starting at semi1 must lie between 0 and 63.
    for (const qm::Preset& p : presets)
        for (int j = 0; j < 8; ++j)
            QMFUZZ_CHECK(p.values[static_cast<size_t>(qm::param::semi1 + j)] >= 0.0f
                         && p.values[static_cast<size_t>(qm::param::semi1 + j)] <= 63.0f);
    return 0;
}
