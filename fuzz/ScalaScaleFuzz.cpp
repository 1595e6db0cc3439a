// Scala scale files as a user may load them from anywhere. Besides not
// crashing: a scale read has 1 to 1024 pitches and a period above the
// unison, and every key it tunes has a finite pitch the engine can play.
#include "fuzz/FuzzSupport.h"
#include "library/Tuning.h"

#include <cmath>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem;
    const auto scale = qm::ScalaScale::parse(std::string_view(reinterpret_cast<const char*>(data), size), problem);
    if (!scale)
    {
        QMFUZZ_CHECK(!problem.empty());
        return 0;
    }
    QMFUZZ_CHECK(scale->size() >= 1 && scale->size() <= qm::ScalaScale::kMaxPitches);
    QMFUZZ_CHECK(scale->periodCents() > 0.0);
    const auto tuning = qm::Tuning::make(&*scale, nullptr, problem);
    QMFUZZ_CHECK(tuning.has_value());
    for (int key = 0; key < qm::Tuning::kKeys; ++key)
    {
        QMFUZZ_CHECK(tuning->sounds(key));
        QMFUZZ_CHECK(std::isfinite(tuning->centsFromEqual(key)));
    }
    (void)tuning->keyTuning();
    return 0;
}
