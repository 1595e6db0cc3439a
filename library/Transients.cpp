#include "library/Transients.h"

#include "engine/voice/TransientPlayer.h"
#include "library/AudioChunkCheck.h"
#include "library/BoundedFileSearch.h"
#include "library/LibraryFileRead.h"
#include "library/SamplePack.h"
#include "library/SoundLibrary.h"
#include "library/TidyName.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qm {

namespace {

// The parts of a WTB disk image that we read (16-bit numbers big-endian).
constexpr int kDirectoryStart = 192;
constexpr int kEntrySize = 100;
constexpr int kLastEntry = 160;
constexpr int kNameOffset = 2, kNameLength = 8;
constexpr int kFirstBlockOffset = 10;
constexpr int kStartOffset = 26, kEndOffset = 28;
constexpr int kDescriptionOffset = 36, kDescriptionLength = 44;
constexpr int kBlockBytes = 8192;
constexpr int kMinFirstBlock = 2;
constexpr int kSectorBytes = 512;
constexpr int kMinDirectoryFile = 16384;

constexpr int kMaxAudioFrames = 2880000;
constexpr unsigned int kMaxAudioChannels = 256;
constexpr unsigned int kMaxAudioBits = 32;
constexpr int kDefaultRate = 22050;
constexpr int kDefaultRoot = 60;
constexpr int kHighestKey = 127;
constexpr juce::int64 kMaxDiskImageBytes = juce::int64 { 64 } * 1024 * 1024;

// Fallbacks of a failed disk-image lookup open other files; those calls do
// not fall back again.
std::atomic<int> fallbackDepth { 0 };

struct WtbEntry
{
    juce::String name;
    juce::String description;
    int firstBlock = 0;
    int start = 0;
    int end = 0;
};

int read16(const juce::MemoryBlock& data, size_t offset)
{
    const auto* bytes = static_cast<const uint8_t*>(data.getData());
    return (bytes[offset] << 8) | bytes[offset + 1];
}

// Bytes as text, each byte one character, ending at the first zero byte.
juce::String readText(const juce::MemoryBlock& data, size_t offset, int length)
{
    const auto* bytes = static_cast<const uint8_t*>(data.getData()) + offset;
    juce::String text;
    for (int i = 0; i < length && bytes[i] != 0; ++i)
        text += static_cast<juce::juce_wchar>(bytes[i]);
    return text.trim();
}

// Directory entries in use, in order, while they lie inside the data.
std::vector<WtbEntry> readDirectory(const juce::MemoryBlock& data)
{
    std::vector<WtbEntry> entries;
    const size_t size = data.getSize();
    for (int k = 0; k <= kLastEntry; ++k)
    {
        const size_t at = static_cast<size_t>(kDirectoryStart + kEntrySize * k);
        if (at + kEntrySize >= size || static_cast<const uint8_t*>(data.getData())[at] == 0)
            break;
        WtbEntry e;
        e.name = readText(data, at + kNameOffset, kNameLength);
        e.firstBlock = read16(data, at + kFirstBlockOffset);
        e.start = read16(data, at + kStartOffset);
        e.end = read16(data, at + kEndOffset);
        e.description = readText(data, at + kDescriptionOffset, kDescriptionLength);
        entries.push_back(e);
    }
    return entries;
}

// Directory entry names are printable ASCII; anything else is no directory.
bool hasPlainName(const WtbEntry& e)
{
    if (e.name.isEmpty())
        return false;
    for (auto p = e.name.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < 0x20 || *p > 0x7E)
            return false;
    return true;
}

// The root key named at the end of a description ("C3" is 60, "A#2" 58);
// -1 when there is none. Lower-case letters and B are not note letters.
int rootKeyFromDescription(const juce::String& description)
{
    static const juce::String kNoteLetters = "C D EF G A H"; // the index is the semitone
    const auto pieces = juce::StringArray::fromTokens(description, " ", "");
    for (int i = pieces.size() - 1; i >= 0; --i)
    {
        const juce::String piece = pieces[i].trim();
        const int length = piece.length();
        if (length < 2 || length > 3 || piece[0] == ' ')
            continue;
        const int letter = kNoteLetters.indexOfChar(piece[0]);
        if (letter < 0)
            continue;
        int at = 1;
        int semitone = letter;
        if (piece[at] == '#')
        {
            ++semitone;
            ++at;
        }
        if (at != length - 1 || !juce::CharacterFunctions::isDigit(piece[at]))
            continue;
        const int octave = piece[at] - '0';
        return std::clamp(semitone + 12 * octave + 24, 0, 127);
    }
    return -1;
}

// A sample word: rotated right by four bits within 16 bits, then centred.
int16_t decodeSampleWord(int w)
{
    const int v = ((w >> 4) | (w << 12)) & 0xFFFF;
    return static_cast<int16_t>(v == 0 ? -32767 : v - 32768);
}

bool isAbsolutePath(const juce::String& path)
{
    return path.startsWithChar('\\') || path[1] == ':' || juce::File::isAbsolutePath(path);
}

juce::String bareName(const juce::String& path)
{
    return path.fromLastOccurrenceOf("\\", false, false).fromLastOccurrenceOf("/", false, false);
}

// A disk image's bytes; empty when it is no regular file, too large or unreadable.
juce::MemoryBlock loadDiskImage(const juce::File& disk)
{
    std::string bytes;
    juce::String problem;
    if (readLibraryFile(disk, kMaxDiskImageBytes, bytes, problem) != FileReadResult::ok)
        return {};
    return juce::MemoryBlock(bytes.data(), bytes.size());
}

// The shipped sample pack: the reference below a pack folder, else its bare
// name anywhere in one.
template <typename Named>
juce::File findInSamplePack(const juce::String& relative, bool absolute, const Named& named, SearchBudget& budget)
{
    const auto packs = samplePackFolders();
    if (!absolute)
        for (const auto& pack : packs)
        {
            const juce::File candidate = pack.getChildFile(relative);
            if (candidate.existsAsFile())
                return candidate;
        }
    for (const auto& pack : packs)
    {
        const juce::File found = findFileBelow(pack, named, budget);
        if (found != juce::File())
            return found;
    }
    return {};
}

std::shared_ptr<qm::Transient> finish(std::shared_ptr<qm::Transient> t)
{
    qm::buildTransientLevels(*t);
    return t;
}

std::shared_ptr<qm::Transient> openAudioFile(const juce::File& file, std::shared_ptr<qm::Transient> t,
                                             juce::String& error)
{
    juce::AudioFormatManager formats;
    formats.registerFormat(new juce::WavAudioFormat(), true);
    formats.registerFormat(new juce::AiffAudioFormat(), false);
    const AudioChunkSummary chunks = checkAudioChunks(file);
    if (chunks.problem.isNotEmpty())
    {
        error = "Unsupported audio file: " + chunks.problem;
        return nullptr;
    }
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    // The readers work through a file in pieces of a few kilobytes and never
    // get past a frame wider than a piece: headers with absurd sample sizes
    // or channel counts would keep them reading forever.
    if (reader == nullptr || reader->numChannels < 1 || reader->numChannels > kMaxAudioChannels
        || reader->bitsPerSample < 1 || reader->bitsPerSample > kMaxAudioBits)
    {
        error = "Unsupported audio file";
        return nullptr;
    }

    // A damaged header may claim far more frames (or channels) than the file
    // holds, and the readers pad sample data cut off by the end of the file
    // with silence: only the frames the file holds are read. Every frame
    // takes at least one byte, and only the first channel is ever read.
    juce::int64 maxFrames = std::min<juce::int64>(kMaxAudioFrames, file.getSize());
    const auto frameBytes = static_cast<juce::int64>(reader->numChannels * ((reader->bitsPerSample + 7) / 8));
    if (chunks.sampleDataBytes >= 0)
        maxFrames = std::min(maxFrames, chunks.sampleDataBytes / std::max<juce::int64>(1, frameBytes));
    const int frames = static_cast<int>(std::clamp<juce::int64>(reader->lengthInSamples, 0, maxFrames));
    if (frames == 0)
    {
        error = "No samples in " + file.getFileName();
        return nullptr;
    }
    std::vector<int16_t>& samples = t->levels[0];
    samples.resize(static_cast<size_t>(frames));
    constexpr int kPiece = 65536;
    juce::AudioBuffer<float> buffer(1, kPiece);
    for (int done = 0; done < frames; done += kPiece)
    {
        const int n = std::min(kPiece, frames - done);
        buffer.clear();
        reader->read(&buffer, 0, n, done, true, false);
        const float* first = buffer.getReadPointer(0);
        for (int i = 0; i < n; ++i)
        {
            // Float files may hold NaNs (silence here); infinities clip below.
            const double x = std::isnan(first[i]) ? 0.0 : static_cast<double>(first[i]);
            const double scaled = std::round(32767.0 * x); // halves away from zero
            samples[static_cast<size_t>(done + i)] = static_cast<int16_t>(std::clamp(scaled, -32767.0, 32767.0));
        }
    }

    const auto& meta = reader->metadataValues;
    t->sampleRate = static_cast<int32_t>(reader->sampleRate);
    // Damaged sampler chunks may name any key and any loop: keys are clamped
    // to MIDI's, loops to the samples read (a loop left empty is off).
    t->rootKey = meta.containsKey("MidiUnityNote")
        ? static_cast<int>(std::clamp<juce::int64>(meta["MidiUnityNote"].getLargeIntValue(), 0, kHighestKey))
        : kDefaultRoot;
    if (meta.getValue("NumSampleLoops", "0").getIntValue() > 0)
    {
        const auto loopPoint = [&meta, frames](const char* key) {
            return static_cast<int>(std::clamp<juce::int64>(meta.getValue(key, "0").getLargeIntValue(), 0, frames));
        };
        t->loopStart = loopPoint("Loop0Start");
        t->loopEnd = loopPoint("Loop0End");
        t->loopOn = t->loopStart < t->loopEnd;
    }
    t->name = file.getFileNameWithoutExtension().toStdString();
    t->ref = file.getFullPathName().toStdString();
    return finish(std::move(t));
}

std::shared_ptr<qm::Transient> openWithFallbacks(const juce::File& disk, const juce::String& entryName,
                                                 juce::String& error)
{
    if (fallbackDepth.load() > 0)
        return nullptr;
    ++fallbackDepth;
    std::shared_ptr<qm::Transient> found;
    juce::String ignored;

    // (a) another disk image in the same folder that lists the entry
    for (const auto& other : disk.getParentDirectory().findChildFiles(juce::File::findFiles, false, "*.wtb;*.WTB"))
    {
        if (other == disk || found != nullptr || !isRegularFile(other))
            continue;
        if (wtbDirectory(other).joinIntoString("|").contains(entryName + "  "))
            found = openTransient(other.getFullPathName() + "#" + entryName, ignored);
    }
    // (b) a WAV in the transients folder named after the entry
    const juce::File transients = SoundLibrary::transientsFolder();
    if (found == nullptr && transients.isDirectory())
    {
        SearchBudget budget;
        const juce::String pattern = entryName + "*.wav";
        const juce::File wav = findFileBelow(
            transients, [&pattern](const juce::File& f) { return f.getFileName().matchesWildcard(pattern, true); },
            budget);
        if (wav != juce::File())
            found = openTransient(wav.getFullPathName(), ignored);
    }
    --fallbackDepth;

    if (found == nullptr)
        error = "Sample " + entryName + " not found in " + disk.getFileName();
    return found;
}

std::shared_ptr<qm::Transient> openDiskImage(const juce::File& disk, const juce::String& entryName,
                                             std::shared_ptr<qm::Transient> t, juce::String& error)
{
    const juce::MemoryBlock data = loadDiskImage(disk);
    std::vector<WtbEntry> samples;
    if (data.getSize() > static_cast<size_t>(kDirectoryStart + kEntrySize))
        for (const WtbEntry& e : readDirectory(data))
            if (e.name.startsWith("T") && e.start < e.end)
                samples.push_back(e);

    const WtbEntry* chosen = nullptr;
    for (const WtbEntry& e : samples)
        if (entryName.isEmpty() || e.name == entryName)
        {
            chosen = &e;
            break;
        }
    if (chosen == nullptr)
    {
        // Without an entry name there is nothing to look for elsewhere.
        if (entryName.isEmpty())
        {
            error = "No sample found in WTB";
            return nullptr;
        }
        return openWithFallbacks(disk, entryName, error);
    }

    const juce::int64 first = static_cast<juce::int64>(std::max(chosen->firstBlock, kMinFirstBlock)) * kBlockBytes;
    const juce::int64 bytes = static_cast<juce::int64>(chosen->end - chosen->start) * kSectorBytes;
    if (first + bytes > static_cast<juce::int64>(data.getSize()))
    {
        error = "Damaged WTB entry";
        return nullptr;
    }
    std::vector<int16_t>& level = t->levels[0];
    level.resize(static_cast<size_t>(bytes / 2));
    for (size_t i = 0; i < level.size(); ++i)
        level[i] = decodeSampleWord(read16(data, static_cast<size_t>(first) + 2 * i));

    t->sampleRate = kDefaultRate;
    t->rootKey = kDefaultRoot;
    t->loopStart = t->loopEnd = 0;
    t->loopOn = false;
    t->name = (chosen->name + " " + tidyName(chosen->description)).toStdString();
    const int root = rootKeyFromDescription(chosen->description);
    if (root >= 0)
        t->rootKey = root;
    if (entryName.isEmpty())
        t->ref = (disk.getFullPathName() + "#" + chosen->name).toStdString();
    if (level.empty())
    {
        error = "No sample found in WTB";
        return nullptr;
    }
    return finish(std::move(t));
}

} // namespace

juce::String normalizeWtbRef(const juce::String& ref)
{
    const int at = ref.indexOfIgnoreCase(".wtb");
    if (at < 0)
        return ref;
    const juce::String head = ref.substring(0, at + 4);
    juce::String rest = ref.substring(at + 4);
    while (rest.startsWithChar('\\') || rest.startsWithChar('/') || rest.startsWithChar('#'))
        rest = rest.substring(1);
    if (rest.isEmpty())
        return head;
    return head + "#" + rest.upToFirstOccurrenceOf(" ", false, false);
}

juce::File resolveTransientFile(const juce::String& ref, const juce::File& extraFolder, SearchBudget* budget)
{
    const juce::String r = normalizeWtbRef(ref);
    const int diskAt = r.indexOfIgnoreCase(".wtb#");
    const juce::String filePart = diskAt >= 0 ? r.substring(0, diskAt + 4) : r;
    if (filePart.isEmpty())
        return {};

    const bool absolute = isAbsolutePath(filePart);
    if (absolute && juce::File::isAbsolutePath(filePart) && juce::File(filePart).existsAsFile())
        return juce::File(filePart);

    juce::Array<juce::File> folders;
    if (extraFolder != juce::File() && extraFolder.isDirectory())
        folders.addArray(
            { extraFolder, extraFolder.getParentDirectory(), extraFolder.getParentDirectory().getParentDirectory() });
    folders.add(SoundLibrary::transientsFolder());

    const juce::String relative = filePart.replaceCharacter('\\', '/');
    if (!absolute)
        for (const auto& folder : folders)
        {
            const juce::File candidate = folder.getChildFile(relative);
            if (candidate.existsAsFile())
                return candidate;
        }

    const juce::String name = bareName(filePart);
    if (name.isEmpty())
        return {};
    SearchBudget ownBudget;
    SearchBudget& searchBudget = budget != nullptr ? *budget : ownBudget;
    const auto named = [&name](const juce::File& f) { return f.getFileName().equalsIgnoreCase(name); };
    juce::Array<juce::File> searched;
    for (const auto& folder : folders)
        if (!searched.contains(folder)) // the root's parent is the root
        {
            searched.add(folder);
            const juce::File found = findFileBelow(folder, named, searchBudget);
            if (found != juce::File())
                return found;
        }
    // Last the read-only pack, so that the user's own copies win.
    return findInSamplePack(relative, absolute, named, searchBudget);
}

std::shared_ptr<qm::Transient> openTransient(const juce::String& reference, juce::String& error,
                                             const juce::File& extraFolder)
{
    const juce::String r = normalizeWtbRef(reference);
    const int diskAt = r.indexOfIgnoreCase(".wtb#");
    const juce::String entryName = diskAt >= 0 ? r.substring(diskAt + 5) : juce::String();

    const juce::File file = resolveTransientFile(r, extraFolder);
    if (!file.existsAsFile())
    {
        error = "Transient not found: " + r;
        return nullptr;
    }
    if (!isRegularFile(file)) // a FIFO or device would block or never end
    {
        error = "Not a regular file: " + file.getFullPathName();
        return nullptr;
    }

    auto t = std::make_shared<qm::Transient>();
    t->ref = r.toStdString();
    if (file.hasFileExtension("wtb"))
        return openDiskImage(file, entryName, std::move(t), error);
    return openAudioFile(file, std::move(t), error);
}

juce::StringArray wtbDirectory(const juce::File& disk, juce::String* problem)
{
    juce::StringArray lines;
    juce::String why;
    std::string bytes;
    const FileReadResult read = readLibraryFile(disk, kMaxDiskImageBytes, bytes, why);
    if (read == FileReadResult::missing)
        why = "it does not exist";
    else if (read == FileReadResult::ok && bytes.size() < static_cast<size_t>(kMinDirectoryFile))
        why = "it holds " + juce::String(static_cast<juce::int64>(bytes.size())) + " bytes, a disk image at least "
            + juce::String(kMinDirectoryFile);
    std::vector<WtbEntry> entries;
    if (why.isEmpty())
    {
        entries = readDirectory(juce::MemoryBlock(bytes.data(), bytes.size()));
        if (entries.empty() || !hasPlainName(entries.front()))
            why = "it has no directory of samples";
    }
    if (problem != nullptr)
        *problem = why;
    if (why.isNotEmpty())
        return lines;
    for (const WtbEntry& e : entries)
        if (e.name.startsWith("T"))
            lines.add(e.name + "  " + tidyName(e.description));
    return lines;
}

} // namespace qm
