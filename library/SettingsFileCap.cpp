/*
 * Checks the settings file before it is loaded. It reads the file through readLibraryFile with the
 * byte limit and counts entry tags as raw substrings, without parsing. A missing file, or one
 * within both limits, stays untouched. Any other file is first renamed aside; only when it read
 * fully is it rebuilt from its first entries.
 */
#include "library/SettingsFileCap.h"

#include "library/LibraryFileRead.h"

#include <string>

namespace qm {

namespace {

constexpr const char* kSetAsideSuffix = ".set-aside";
constexpr const char* kEntryTag = "VALUE";

size_t countOccurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    // The search resumes past each hit, so matches never overlap.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

bool setAside(const juce::File& file)
{
    const juce::File aside = file.getSiblingFile(file.getFileName() + kSetAsideSuffix);
    // An earlier set-aside copy is removed first so the move has a free target; only the latest
    // offending file is kept.
    aside.deleteFile();
    return file.moveFileTo(aside);
}

} // namespace

bool capSettingsFile(const juce::File& file)
{
    std::string bytes;
    juce::String problem;
    const FileReadResult read = readLibraryFile(file, kMaxSettingsBytes, bytes, problem);
    if (read == FileReadResult::missing)
        return true;
    // The raw substring count avoids parsing a possibly huge document before knowing it is within
    // limits.
    if (read == FileReadResult::ok
        && countOccurrences(bytes, std::string("<") + kEntryTag) <= static_cast<size_t>(kMaxSettingsEntries))
        return true;
    if (!setAside(file))
        return false;
    // A refused or unreadable file is set aside but not rebuilt.
    if (read != FileReadResult::ok)
        return false;

    // The first entries, in the form juce::PropertiesFile writes.
    const auto xml = juce::parseXML(juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size())));
    if (xml == nullptr)
        return false;
    // Only the root's tag name and its first kMaxSettingsEntries VALUE children are copied; the
    // root's attributes and other children are not.
    juce::XmlElement kept(xml->getTagName());
    int entries = 0;
    for (auto* child : xml->getChildWithTagNameIterator(kEntryTag))
    {
        // Pre-increment means exactly kMaxSettingsEntries children are copied before the break.
        if (++entries > kMaxSettingsEntries)
            break;
        kept.addChildElement(new juce::XmlElement(*child));
    }
    kept.writeTo(file);
    // False even after the rewrite, because the file was not left as it was.
    return false;
}

} // namespace qm
