// Files a user's folder may hold that are no ordinary files: links to
// endless devices, FIFOs, files larger than anything the library reads.
// Each is made at a path inside a test's temporary home.
#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace qm::test {

enum class OddFile
{
    linkToDevZero,   // never ends
    fifo,            // blocks whoever opens it for reading
    sparseHuge,      // 65 MB of holes, more than any library file may hold
    linkToProcMem,   // exists, but every read fails
    linkToItsFolder, // a folder, not a file
};

inline const char* describe(OddFile kind)
{
    switch (kind)
    {
        case OddFile::linkToDevZero: return "link to /dev/zero";
        case OddFile::fifo: return "FIFO";
        case OddFile::sparseHuge: return "65 MB file";
        case OddFile::linkToProcMem: return "link to /proc/self/mem";
        case OddFile::linkToItsFolder: return "link to its own folder";
    }
    return "";
}

// Makes the odd file at `path` (its folder created); false when this system
// cannot make it.
inline bool makeOddFile(const juce::File& path, OddFile kind)
{
    path.getParentDirectory().createDirectory();
    const auto* p = path.getFullPathName().toRawUTF8();
    switch (kind)
    {
        case OddFile::linkToDevZero: return juce::File("/dev/zero").createSymbolicLink(path, true);
        case OddFile::fifo: return ::mkfifo(p, 0600) == 0;
        case OddFile::sparseHuge: return path.create().wasOk() && ::truncate(p, 65LL * 1024 * 1024) == 0;
        case OddFile::linkToProcMem: return juce::File("/proc/self/mem").createSymbolicLink(path, true);
        case OddFile::linkToItsFolder: return path.getParentDirectory().createSymbolicLink(path, true);
    }
    return false;
}

constexpr OddFile kOddFiles[] = { OddFile::linkToDevZero, OddFile::fifo, OddFile::sparseHuge, OddFile::linkToProcMem,
                                  OddFile::linkToItsFolder };

} // namespace qm::test
