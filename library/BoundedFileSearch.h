// Searching folders and their subfolders for a file, with an end: symbolic
// links are followed only to folders not seen before (a link to its own
// folder would loop), the root of the file system is never searched, and a
// budget of entries and time stops a search of a large disk, so a missing
// file is reported quickly.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace qm {

class SearchBudget
{
public:
    static constexpr int kDefaultEntries = 50000;
    static constexpr double kDefaultSeconds = 1.0;

    explicit SearchBudget(int entries = kDefaultEntries, double seconds = kDefaultSeconds);

    // Takes one entry from the budget; false once entries or time ran out.
    bool take();
    bool exhausted() const { return spent; }

private:
    int entriesLeft;
    double deadlineMs;
    bool spent = false;
};

// The first file (nearest the folder first, breadth first) for which
// `matches` is true; an empty File when there is none or the budget ran out.
juce::File findFileBelow(const juce::File& folder, const std::function<bool(const juce::File&)>& matches,
                         SearchBudget& budget);

} // namespace qm
