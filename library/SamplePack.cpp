/*
 * Builds the ordered list of sample pack folders that exist on disk. It tries a fixed relative
 * path below the executable's folder and below some of its ancestors, then the XDG user data
 * folder, then each XDG system data folder. Every candidate goes through addIfFolder, so absent
 * paths and non-directories are dropped, and a folder reached twice keeps only its first place.
 */
#include "library/SamplePack.h"

#include <cstdlib>

namespace qm {

namespace {

constexpr const char* kPackBelowPrefix = "share/quenmora/Samples";
constexpr const char* kPackBelowDataFolder = "quenmora/Samples";
constexpr int kFoldersAboveBinary = 4; // bundle/Contents/<arch>/binary.so sits four below its prefix
constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

juce::String environment(const char* name)
{
    // An unset variable gives a null pointer and so an empty string, which isAbsolutePath rejects
    // below just as it rejects an empty value.
    const char* value = std::getenv(name);
    return value != nullptr ? juce::String::fromUTF8(value) : juce::String();
}

void addIfFolder(juce::Array<juce::File>& folders, const juce::File& folder)
{
    if (folder.isDirectory())
        folders.addIfNotAlreadyThere(folder);
}

} // namespace

juce::Array<juce::File> samplePackFolders()
{
    juce::Array<juce::File> folders;

    juce::File prefix = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getParentDirectory();
    // Tries the executable's own folder (up = 0) and then at most kFoldersAboveBinary parents,
    // five folders in all. It stops early at the filesystem root, whose parent is itself.
    for (int up = 0; up <= kFoldersAboveBinary && prefix != juce::File(); ++up)
    {
        addIfFolder(folders, prefix.getChildFile(kPackBelowPrefix));
        if (prefix.getParentDirectory() == prefix)
            break;
        prefix = prefix.getParentDirectory();
    }

    // Data folders named by relative paths are to be ignored (XDG base directories).
    const juce::String dataHome = environment("XDG_DATA_HOME");
    if (juce::File::isAbsolutePath(dataHome))
        addIfFolder(folders, juce::File(dataHome).getChildFile(kPackBelowDataFolder));
    else
        addIfFolder(folders, juce::File("~/.local/share").getChildFile(kPackBelowDataFolder));

    juce::String dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.trim().isEmpty())
        dataDirs = kDefaultDataDirs;
    for (const auto& dir : juce::StringArray::fromTokens(dataDirs, ":", ""))
        if (juce::File::isAbsolutePath(dir))
            addIfFolder(folders, juce::File(dir).getChildFile(kPackBelowDataFolder));
    return folders;
}

} // namespace qm
