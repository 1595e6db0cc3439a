#include "library/MidiFileSysex.h"

#include <algorithm>
#include <cstring>

namespace qm {

namespace {

constexpr size_t kChunkHeaderBytes = 8;
constexpr uint8_t kSysexStart = 0xF0;
constexpr uint8_t kSysexEscape = 0xF7; // continuation packet, or raw bytes
constexpr uint8_t kMeta = 0xFF;
constexpr int kMaxLengthBytes = 4;

uint32_t readBe32(const uint8_t* b)
{
    return (uint32_t { b[0] } << 24) | (uint32_t { b[1] } << 16) | (uint32_t { b[2] } << 8) | uint32_t { b[3] };
}

// Reads the events of one track and appends its messages to `out`.
class TrackReader
{
public:
    TrackReader(const uint8_t* first, const uint8_t* last, std::vector<uint8_t>& messages)
        : at(first)
        , end(last)
        , out(messages)
    {}

    void read()
    {
        uint8_t runningStatus = 0;
        while (at < end)
        {
            uint32_t delta = 0;
            if (!readLength(delta) || at >= end)
                break;
            uint8_t status = *at;
            if (status >= 0x80)
                ++at;
            else if (runningStatus != 0)
                status = runningStatus; // the byte is already the first data byte
            else
                break;

            if (status == kMeta)
            {
                runningStatus = 0;
                uint32_t length = 0;
                if (!skip(1) || !readLength(length) || !skip(length)) // type, length, data
                    break;
            }
            else if (status == kSysexStart || status == kSysexEscape)
            {
                runningStatus = 0;
                uint32_t length = 0;
                if (!readLength(length) || length > static_cast<size_t>(end - at))
                    break;
                packet(status, at, length);
                at += length;
            }
            else if (status >= 0x80 && status < 0xF0)
            {
                runningStatus = status;
                const uint8_t kind = status & 0xF0;
                if (!skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2))
                    break;
            }
            else
                break; // not an event a file may hold
        }
        closeMessage();
    }

private:
    bool readLength(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < kMaxLengthBytes; ++i)
        {
            if (at >= end)
                return false;
            const uint8_t b = *at++;
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }

    bool skip(size_t count)
    {
        if (count > static_cast<size_t>(end - at))
            return false;
        at += count;
        return true;
    }

    void packet(uint8_t status, const uint8_t* bytes, size_t length)
    {
        if (status == kSysexStart)
        {
            closeMessage();
            out.push_back(kSysexStart);
            open = true;
        }
        // An F7 packet outside a message is raw bytes, sent as they are.
        out.insert(out.end(), bytes, bytes + length);
        if (open && length > 0 && bytes[length - 1] == kSysexEscape)
            open = false;
    }

    // A message the track never finished ends here, so that it does not run
    // into the next one.
    void closeMessage()
    {
        if (open)
            out.push_back(kSysexEscape);
        open = false;
    }

    const uint8_t* at;
    const uint8_t* const end;
    std::vector<uint8_t>& out;
    bool open = false;
};

} // namespace

bool isMidiFile(const uint8_t* bytes, size_t size) { return size >= 4 && std::memcmp(bytes, "MThd", 4) == 0; }

std::vector<uint8_t> midiFileSysex(const uint8_t* bytes, size_t size)
{
    std::vector<uint8_t> messages;
    size_t at = 0;
    while (at + kChunkHeaderBytes <= size)
    {
        const size_t length = readBe32(bytes + at + 4);
        const size_t dataStart = at + kChunkHeaderBytes;
        const size_t available = size - dataStart;
        const size_t dataEnd =
            dataStart + std::min(length, available); // a cut-off last chunk is read as far as it goes
        if (std::memcmp(bytes + at, "MTrk", 4) == 0)
            TrackReader(bytes + dataStart, bytes + dataEnd, messages).read();
        if (length >= available)
            break;
        at = dataEnd;
    }
    return messages;
}

} // namespace qm
