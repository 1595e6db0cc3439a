// VST program and bank files, in both layouts. Every imported value must be
// a finite number inside its parameter's range.
#include "fuzz/FuzzSupport.h"
#include "library/VstPresetImport.h"

#include <cmath>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<qm::Preset> presets;
    qm::importVstPresets(data, size, "fuzz", presets);
    for (const qm::Preset& p : presets)
    {
        QMFUZZ_CHECK(p.name.isNotEmpty());
        for (int i = 0; i < qm::kNumParams; ++i)
        {
            const float v = p.values[static_cast<size_t>(i)];
            QMFUZZ_CHECK(std::isfinite(v) && v >= qm::paramDefs[i].min && v <= qm::paramDefs[i].max);
        }
        QMFUZZ_CHECK(p.transientRoot >= 0 && p.transientRoot <= 127 && p.loopStart >= 0 && p.loopEnd >= 0);
    }
    return 0;
}
