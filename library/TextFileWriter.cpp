#include "library/TextFileWriter.h"

#include <cstdio>
#include <string>

#if !JUCE_WINDOWS
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

#endif

namespace {

constexpr const char* kTemporaryExtension = ".tmp";
constexpr int kMaxLinkHops = 40; // as the kernel allows

// Beside the target, with an extension no scan of the library picks up, so a
// temporary left behind by a crash is never read as a bank.
juce::File temporaryBeside(const juce::File& target)
{
    const auto suffix = juce::String::toHexString(juce::Random::getSystemRandom().nextInt()).paddedLeft('0', 8);
    return target.getSiblingFile("." + target.getFileName() + "." + suffix + kTemporaryExtension);
}

// "\n" becomes "\r\n"; linear in the length (juce::String::replace is not).
std::string withCrLf(const juce::String& text)
{
    const std::string lf = text.toStdString();
    std::string crlf;
    crlf.reserve(lf.size() + lf.size() / 16 + 16);
    for (const char c : lf)
    {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// The written data on the disk before the rename makes it the target's.
bool syncToDisk(const juce::File& file)
{
#if JUCE_WINDOWS
    juce::ignoreUnused(file);
    return true;
#else
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

// A replaced file keeps its permissions (a bank shared with a group stays
// writable for the group).
void copyPermissions(const juce::File& from, const juce::File& to)
{
#if JUCE_WINDOWS
    juce::ignoreUnused(from, to);
#else
    struct stat info
    {};
    if (::stat(from.getFullPathName().toRawUTF8(), &info) == 0)
        ::chmod(to.getFullPathName().toRawUTF8(), info.st_mode & 07777);
#endif
}

// One rename, so the target is never missing in between (File::moveFileTo
// deletes the target first).
bool renameOver(const juce::File& from, const juce::File& to)
{
#if JUCE_WINDOWS
    return from.replaceFileIn(to);
#else
    return std::rename(from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
#endif
}

} // namespace

juce::File followLinks(const juce::File& file)
{
    juce::File at = file;
    for (int hop = 0; hop < kMaxLinkHops && at.isSymbolicLink(); ++hop)
        at = at.getLinkedTarget();
    return at;
}

bool isTemporaryFileName(const juce::String& fileName, const juce::String& targetName)
{
    if (!fileName.startsWithChar('.') || !fileName.endsWith(kTemporaryExtension))
        return false;
    const juce::String middle = fileName.substring(1, fileName.length() - juce::String(kTemporaryExtension).length());
    const juce::String suffix = middle.fromLastOccurrenceOf(".", false, false);
    const juce::String name = middle.upToLastOccurrenceOf(".", false, false);
    return suffix.length() >= 1 && suffix.length() <= 8 && suffix.containsOnly("0123456789abcdef") && name.isNotEmpty()
        && (targetName.isEmpty() || name == targetName);
}

bool replaceFileWithText(const juce::File& target, const juce::String& text)
{
    if (target == juce::File())
        return false;
    const juce::File destination = followLinks(target);
    if (!destination.getParentDirectory().createDirectory().wasOk())
        return false;

    const juce::File temporary = temporaryBeside(destination);
    bool written = false;
    {
        juce::FileOutputStream stream(temporary);
        if (stream.openedOk() && stream.setPosition(0) && !stream.truncate().failed())
        {
            const std::string bytes = withCrLf(text);
            written = stream.write(bytes.data(), bytes.size());
            stream.flush();
            written = written && stream.getStatus().wasOk();
        }
    }
    if (written)
        copyPermissions(destination, temporary);
    if (written && syncToDisk(temporary) && renameOver(temporary, destination))
        return true;
    temporary.deleteFile();
    return false;
}

} // namespace qm
