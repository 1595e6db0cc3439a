/*
 * Makes one scratch folder per process and points HOME at its "home" subfolder before returning
 * it; the folder is removed at exit. writeInput() puts each fuzz input into a file there.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

namespace qm::fuzz {

const juce::File& scratchFolder()
{
    static const juce::File folder = [] {
        const juce::File f = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                 .getNonexistentChildFile("quenmora-fuzz", "", false);
        f.getChildFile("home").createDirectory();
        setenv("HOME", f.getChildFile("home").getFullPathName().toRawUTF8(), 1);
        // Kept reachable until the program ends, then removed with the folder.
        static auto* const path = new juce::String(f.getFullPathName());
        std::atexit([] { juce::File(*path).deleteRecursively(); });
        return f;
    }();
    return folder;
}

void writeInput(const juce::File& file, const uint8_t* data, size_t size)
{
    juce::FileOutputStream out(file);
    if (out.openedOk())
    {
        // JUCE's output stream appends to an existing file, so without the truncate a shorter
        // input would keep the previous input's tail.
        out.setPosition(0);
        out.truncate();
        out.write(data, size);
    }
}

} // namespace qm::fuzz
