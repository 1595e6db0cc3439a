// Scala keyboard map files as a user may load them from anywhere. Besides
// not crashing: a map read either fits twelve equal steps or is refused with
// a line, and every key that sounds has a finite pitch.
#include "fuzz/FuzzSupport.h"
#include "library/Tuning.h"

#include <cmath>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem;
    const auto map = qm::KeyboardMap::parse(std::string_view(reinterpret_cast<const char*>(data), size), problem);
    if (!map)
    {
        QMFUZZ_CHECK(problem.rfind("Line ", 0) == 0);
        return 0;
    }
    QMFUZZ_CHECK(map->mapSize() >= 0 && map->mapSize() <= qm::KeyboardMap::kMaxMapSize);
    const auto tuning = qm::Tuning::make(nullptr, &*map, problem);
    if (!tuning)
    {
        QMFUZZ_CHECK(problem.rfind("Line ", 0) == 0);
        return 0;
    }
    QMFUZZ_CHECK(tuning->sounds(map->referenceKey()));
    for (int key = 0; key < qm::Tuning::kKeys; ++key)
        QMFUZZ_CHECK(!tuning->sounds(key) || std::isfinite(tuning->centsFromEqual(key)));
    (void)tuning->keyTuning();
    return 0;
}
