/*
 * Reads a whole file into memory only when it is a regular file no larger than a byte limit, and
 * reports the outcome as missing, refused with a reason, or ok. On POSIX it checks the path with
 * stat, opens it non-blocking, checks the open descriptor again, and reads in pieces until end of
 * file or one byte past the limit. Elsewhere it relies on JUCE's file queries and loading. Both
 * versions clear `bytes` and `problem` first, so every early return leaves them empty.
 */
#include "library/LibraryFileRead.h"

#include <algorithm>

#if !JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

#endif

namespace {

// A multiple of 1024 * 1024 bytes prints as "N MB" and any other count as bytes: 67108864 gives
// "64 MB" and 1000 gives "1000 bytes".
juce::String sizeText(juce::int64 bytes)
{
    constexpr juce::int64 kMegabyte = 1024 * 1024;
    return bytes % kMegabyte == 0 ? juce::String(bytes / kMegabyte) + " MB" : juce::String(bytes) + " bytes";
}

} // namespace

#if !JUCE_WINDOWS

bool isRegularFile(const juce::File& file)
{
    struct stat info
    {};
    // stat follows symbolic links, so a link is judged by what it ends at. A failed stat, such as
    // a dangling link or no access, gives false.
    return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
}

FileReadResult readLibraryFile(const juce::File& file, juce::int64 maxBytes, std::string& bytes, juce::String& problem)
{
    bytes.clear();
    problem.clear();
    const auto path = file.getFullPathName();
    struct stat info
    {};
    // With an empty path stat is never called. Only the "does not exist" errors (ENOENT, ENOTDIR)
    // count as missing; any other failure, such as no permission, is refused.
    if (path.isEmpty() || ::stat(path.toRawUTF8(), &info) != 0)
    {
        if (path.isNotEmpty() && errno != ENOENT && errno != ENOTDIR)
        {
            problem = "cannot be read";
            return FileReadResult::refused;
        }
        return FileReadResult::missing;
    }
    if (!S_ISREG(info.st_mode))
    {
        problem = "not a regular file";
        return FileReadResult::refused;
    }
    // This size check is only a first refusal; the read loop below enforces the limit again on
    // what actually arrives.
    if (info.st_size > maxBytes)
    {
        problem = "larger than " + sizeText(maxBytes);
        return FileReadResult::refused;
    }

    // Non-blocking, and checked again once open: the path may have been
    // replaced by a FIFO or device in between.
    const int fd = ::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat opened
    {};
    // fstat on the open descriptor sees what was really opened, not what the path named at the
    // earlier stat.
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
    {
        if (fd >= 0)
            ::close(fd);
        problem = fd < 0 ? "cannot be read" : "not a regular file";
        return FileReadResult::refused;
    }

    // Read until the end rather than trusting the size: some files (in /proc)
    // report none. One byte past the limit tells a file that grew. The first
    // piece holds the whole file when its size is true.
    constexpr size_t kPiece = 65536;
    bool failed = false;
    // The first request is one byte more than the reported size. A 100-byte file gets a 101-byte
    // request that returns 100, then a 64 KiB request that returns 0 at end of file.
    size_t piece = static_cast<size_t>(opened.st_size) + 1;
    for (;; piece = kPiece)
    {
        const size_t at = bytes.size();
        bytes.resize(at + piece);
        const ssize_t n = ::read(fd, &bytes[at], piece);
        // An interrupted read leaves nothing behind and is retried; the loop's step still runs on
        // continue, so the retry asks for a 64 KiB piece.
        if (n < 0 && errno == EINTR)
        {
            bytes.resize(at);
            continue;
        }
        // Shrinks the buffer back to what was actually read, so space that was asked for but not
        // filled never stays in `bytes`.
        bytes.resize(at + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n <= 0)
        {
            failed = n < 0;
            break;
        }
        // Stops as soon as more than maxBytes are held; that result is refused below rather than
        // read to its end.
        if (static_cast<juce::int64>(bytes.size()) > maxBytes)
            break;
    }
    ::close(fd);
    if (failed)
        problem = "cannot be read";
    else if (static_cast<juce::int64>(bytes.size()) > maxBytes)
        problem = "larger than " + sizeText(maxBytes);
    // Any problem discards the partial data, so a refused result never carries bytes.
    if (problem.isNotEmpty())
    {
        bytes.clear();
        return FileReadResult::refused;
    }
    return FileReadResult::ok;
}

#else

bool isRegularFile(const juce::File& file) { return file.existsAsFile(); }

FileReadResult readLibraryFile(const juce::File& file, juce::int64 maxBytes, std::string& bytes, juce::String& problem)
{
    bytes.clear();
    problem.clear();
    // Unlike the POSIX version, any non-existence counts as missing, and permission errors show up
    // only as "cannot be read" when loading.
    if (!file.exists())
        return FileReadResult::missing;
    if (!file.existsAsFile())
        problem = "not a regular file";
    else if (file.getSize() > maxBytes)
        problem = "larger than " + sizeText(maxBytes);
    juce::MemoryBlock data;
    // Loading starts only when no problem was found; here the limit rests on the size JUCE reports
    // before loading.
    if (problem.isEmpty() && !file.loadFileAsData(data))
        problem = "cannot be read";
    if (problem.isNotEmpty())
        return FileReadResult::refused;
    bytes.assign(static_cast<const char*>(data.getData()), data.getSize());
    return FileReadResult::ok;
}

#endif

} // namespace qm
