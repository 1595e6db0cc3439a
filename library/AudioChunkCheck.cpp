#include "library/AudioChunkCheck.h"

#include <algorithm>

namespace qm {

namespace {

constexpr int kHeaderBytes = 12; // container id, size, form type
constexpr int kChunkHeaderBytes = 8;
constexpr int kCueCountBytes = 4, kCueBytes = 24; // WAV "cue ": count, then points
constexpr int kSoundDataHeaderBytes = 8;          // AIFF "SSND": offset, block size

juce::String readId(juce::InputStream& in)
{
    char id[4] = {};
    in.read(id, 4);
    return juce::String(juce::CharPointer_ASCII(id), 4);
}

// The markers a chunk makes the readers store; 0 for other chunks.
juce::int64 markerCount(juce::InputStream& in, const juce::String& id, juce::int64 length, bool littleEndian)
{
    if (littleEndian && id == "cue " && length >= kCueCountBytes)
    {
        const auto claimed = static_cast<juce::int64>(static_cast<uint32_t>(in.readInt()));
        return std::min(claimed, (length - kCueCountBytes) / kCueBytes); // the reader stops at the chunk's end
    }
    if (!littleEndian && (id == "MARK" || id == "COMT") && length >= 2)
        return static_cast<uint16_t>(in.readShortBigEndian()); // read whatever the chunk's length
    return 0;
}

} // namespace

AudioChunkSummary checkAudioChunks(const juce::File& file)
{
    AudioChunkSummary summary;
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return summary; // the readers report that themselves
    const juce::int64 size = stream.getTotalLength();
    if (size < kHeaderBytes)
        return summary;

    const juce::String container = readId(stream);
    const bool littleEndian = container == "RIFF" || container == "RF64";
    if (!littleEndian && container != "FORM")
        return summary;
    const auto declared =
        static_cast<juce::int64>(static_cast<uint32_t>(littleEndian ? stream.readInt() : stream.readIntBigEndian()));
    const juce::String sampleData = littleEndian ? "data" : "SSND";

    // Only the chunks inside the container are read: anything appended after
    // it (tags, padding) is none of the readers' business.
    const juce::int64 end = std::min(size, declared + kChunkHeaderBytes);
    juce::int64 at = kHeaderBytes;
    while (at + kChunkHeaderBytes <= end)
    {
        stream.setPosition(at);
        const juce::String id = readId(stream);
        const auto length = static_cast<juce::int64>(
            static_cast<uint32_t>(littleEndian ? stream.readInt() : stream.readIntBigEndian()));
        const juce::int64 dataStart = at + kChunkHeaderBytes;
        const juce::int64 present = std::min(length, size - dataStart);
        if (id == sampleData)
            summary.sampleDataBytes = std::max<juce::int64>(0, present - (littleEndian ? 0 : kSoundDataHeaderBytes));
        if (length > size - dataStart)
        {
            // Only the samples may be cut off, and nothing follows them then.
            if (id != sampleData)
                summary.problem = "a chunk claims more bytes than the file holds";
            return summary;
        }
        if (markerCount(stream, id, length, littleEndian) > kMaxAudioMarkers)
        {
            summary.problem = "more than " + juce::String(kMaxAudioMarkers) + " markers";
            return summary;
        }
        at = dataStart + length + (length & 1);
    }
    return summary;
}

bool audioChunksFitFile(const juce::File& file) { return checkAudioChunks(file).problem.isEmpty(); }

} // namespace qm
