// What importFile gives for one file, gathered so a test can look at all of it.
#pragma once

#include "library/PresetImport.h"

#include <vector>

namespace qm::test {

struct Imported
{
    int count = 0;
    std::vector<Preset> presets;
    juce::String bankName;
    juce::String message;
};

inline Imported importedFrom(const juce::File& file)
{
    Imported r;
    r.count = importFile(file, r.presets, r.bankName, r.message);
    return r;
}

} // namespace qm::test
