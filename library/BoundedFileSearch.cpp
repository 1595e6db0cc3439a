/*
 * Breadth-first search for a file below a folder, stopped by a SearchBudget that every directory
 * entry draws from. findFileBelow keeps a queue of folders still to list and a set of canonical
 * paths already queued, so a folder reached through several links is listed once. Once spent, the
 * budget stays spent, so a budget shared by several searches ends all later ones too.
 */
#include "library/BoundedFileSearch.h"

#include <cstdlib>
#include <deque>
#include <set>

namespace qm {

namespace {

// Reading the clock on every entry would cost more than the entries themselves; looking only when
// entriesLeft is a multiple of 64 lets a search run at most 63 entries past its deadline.
constexpr int kCheckTimeEvery = 64; // entries between looks at the clock

// A folder that is its own parent, such as / on Unix, is the root.
bool isFileSystemRoot(const juce::File& folder) { return folder.getParentDirectory() == folder; }

// The folder's path with every link resolved: two paths to one folder give
// the same text.
juce::String canonicalPath(const juce::File& folder)
{
#if JUCE_WINDOWS
    return folder.getFullPathName();
#else
    // realpath resolves links and relative parts; when it fails the empty path makes the caller
    // skip that folder.
    char* resolved = ::realpath(folder.getFullPathName().toRawUTF8(), nullptr);
    if (resolved == nullptr)
        return {};
    juce::String path = juce::String::fromUTF8(resolved);
    std::free(resolved);
    return path;
#endif
}

} // namespace

SearchBudget::SearchBudget(int entries, double seconds)
    : entriesLeft(entries)
    , deadlineMs(juce::Time::getMillisecondCounterHiRes() + 1000.0 * seconds)
{}

bool SearchBudget::take()
{
    if (spent)
        return false;
    --entriesLeft;
    // With 50000 entries the 50001st call leaves entriesLeft at -1 and spends the budget; the
    // first look at the clock comes at the 16th call, leaving 49984.
    if (entriesLeft < 0
        || (entriesLeft % kCheckTimeEvery == 0 && juce::Time::getMillisecondCounterHiRes() > deadlineMs))
        spent = true;
    return !spent;
}

juce::File findFileBelow(const juce::File& folder, const std::function<bool(const juce::File&)>& matches,
                         SearchBudget& budget)
{
    if (!folder.isDirectory() || isFileSystemRoot(folder))
        return {};
    // The start folder is marked seen so a link back to it is not queued again.
    std::set<juce::String> seen { canonicalPath(folder) };
    std::deque<juce::File> pending { folder };
    while (!pending.empty())
    {
        const juce::File current = pending.front();
        pending.pop_front();
        for (const auto& entry :
             juce::RangedDirectoryIterator(current, false, "*", juce::File::findFilesAndDirectories))
        {
            // Every entry, file or folder, costs one unit, taken before matches is called.
            if (!budget.take())
                return {};
            const juce::File file = entry.getFile();
            if (!entry.isDirectory())
            {
                if (matches(file))
                    return file;
                continue;
            }
            const juce::String path = canonicalPath(file);
            // A folder is queued only if its path resolved, it is not the root, and it was not
            // queued before.
            if (path.isNotEmpty() && !isFileSystemRoot(juce::File(path)) && seen.insert(path).second)
                pending.push_back(file);
        }
    }
    return {};
}

} // namespace qm
