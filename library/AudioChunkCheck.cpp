#include "library/AudioChunkCheck.h"

#include <algorithm>

namespace {

constexpr int kHeaderBytes = 12; // container id, size, form type
constexpr int kChunkHeaderBytes = 8;

juce::String readId(juce::InputStream& in)
{
    char id[4] = {};
    in.read(id, 4);
    return juce::String(juce::CharPointer_ASCII(id), 4);
}

} // namespace

bool audioChunksFitFile(const juce::File& file)
{
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return true; // the readers report that themselves
    const juce::int64 size = stream.getTotalLength();
    if (size < kHeaderBytes)
        return true;

    const juce::String container = readId(stream);
    const bool littleEndian = container == "RIFF" || container == "RF64";
    if (!littleEndian && container != "FORM")
        return true;
    const auto declared = static_cast<juce::int64>(static_cast<uint32_t>(
        littleEndian ? stream.readInt() : stream.readIntBigEndian()));
    const juce::String sampleData = littleEndian ? "data" : "SSND";

    // Only the chunks inside the container are read: anything appended after
    // it (tags, padding) is none of the readers' business.
    const juce::int64 end = std::min(size, declared + kChunkHeaderBytes);
    juce::int64 at = kHeaderBytes;
    while (at + kChunkHeaderBytes <= end)
    {
        stream.setPosition(at);
        const juce::String id = readId(stream);
        const auto length = static_cast<juce::int64>(static_cast<uint32_t>(
            littleEndian ? stream.readInt() : stream.readIntBigEndian()));
        const juce::int64 dataStart = at + kChunkHeaderBytes;
        if (length > size - dataStart)
            return id == sampleData; // only the samples may be cut off, and nothing follows them then
        at = dataStart + length + (length & 1);
    }
    return true;
}
