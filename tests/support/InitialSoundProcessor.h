// The processor with the initial sound, every parameter at its default, no
// user wavetable and no transient. A new instance plays the first factory
// preset; tests that describe behaviour from the defaults start here.
#pragma once

#include "library/Preset.h"
#include "plugin/QuenmoraProcessor.h"

namespace qm::test {

class InitialSoundProcessor : public QuenmoraProcessor
{
public:
    InitialSoundProcessor()
    {
        loadPreset(Preset());
        getHistory().clear(); // a start, not an edit to undo
    }
};

} // namespace qm::test
