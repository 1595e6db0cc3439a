/*
 * Turns SysEx dump bytes into presets. importSysex finds each message of the expected manufacturer
 * and cuts its payload into whole blocks. decodeBlock packs each block's nibble pairs into 51 data
 * bytes, and makePreset reads eight 6-bit semitone fields from that data, once for sound A and
 * once for sound B. The caller's vector only grows, and the cap counts from its size on entry.
 */
#include "library/SysexImport.h"

#include <array>

namespace qm {

namespace {

constexpr uint8_t kMessageStart = 0xF0;
constexpr uint8_t kMessageEnd = 0xF7;
constexpr uint8_t kManufacturer = 0x29;
constexpr size_t kHeaderBytes = 4; // start, manufacturer and two bytes we do not need
constexpr size_t kBlockBytes = 102;
constexpr size_t kDataBytes = kBlockBytes / 2; // two nibbles per data byte

// Where the semitone steps of the two sounds sit in a block's 408 data bits:
// eight 6-bit fields each, least significant bit first.
constexpr int kSemitoneFields = 8;
constexpr int kFieldBits = 6;
constexpr int kFirstFieldA = 157;
constexpr int kFirstFieldB = 353;

using BlockData = std::array<uint8_t, kDataBytes>;

BlockData decodeBlock(const uint8_t* block)
{
    BlockData data {};
    for (size_t k = 0; k < kDataBytes; ++k)
        data[k] = static_cast<uint8_t>(((block[2 * k] & 0x0F) << 4) | (block[2 * k + 1] & 0x0F));
    return data;
}

int readField(const BlockData& data, int firstBit)
{
    int value = 0;
    for (int b = 0; b < kFieldBits; ++b)
    {
        const int n = firstBit + b;
        // Bit n sits in byte n/8 at position n%8, counted from the least significant bit; bit 157
        // is bit 5 of byte 19.
        if ((data[static_cast<size_t>(n / 8)] >> (n % 8)) & 1)
            value |= 1 << b;
    }
    return value;
}

Preset makePreset(const BlockData& data, int blockNumber, const char* side, int firstField)
{
    Preset preset;
    preset.name = "SysEx " + juce::String(blockNumber).paddedLeft('0', 3) + " " + side;
    preset.category = "Synth";
    auto& v = preset.values;
    v[qm::param::model] = 2.0f;
    v[qm::param::bits] = 1.0f;
    v[qm::param::vintage] = 1.0f;
    v[qm::param::velvca] = 0.0f;
    for (int j = 0; j < kSemitoneFields; ++j)
        v[static_cast<size_t>(qm::param::semi1 + j)] = static_cast<float>(readField(data, firstField + kFieldBits * j));
    return preset;
}

} // namespace

int importSysex(const uint8_t* bytes, size_t size, std::vector<Preset>& presets, size_t maxPresets)
{
    const size_t before = presets.size();
    size_t p = 0;
    while (p < size && presets.size() - before < maxPresets)
    {
        // A start byte needs at least one byte after its header; otherwise it is skipped like any
        // other byte.
        if (bytes[p] != kMessageStart || p + kHeaderBytes >= size || bytes[p + 1] != kManufacturer)
        {
            ++p;
            continue;
        }
        size_t end = p + 1;
        while (end < size && bytes[end] != kMessageEnd)
            ++end;
        const size_t payloadStart = p + kHeaderBytes;
        // An end byte inside the header gives an empty payload. Bytes after the last whole block
        // are ignored: 210 bytes make two blocks and drop 6.
        const size_t payload = end > payloadStart ? end - payloadStart : 0;
        for (size_t block = 0; block < payload / kBlockBytes && presets.size() - before < maxPresets; ++block)
        {
            const BlockData data = decodeBlock(bytes + payloadStart + block * kBlockBytes);
            const int number = static_cast<int>(block) + 1;
            presets.push_back(makePreset(data, number, "A", kFirstFieldA));
            // The cap is checked again, so an odd maxPresets can end on an A sound without its B.
            if (presets.size() - before < maxPresets)
                presets.push_back(makePreset(data, number, "B", kFirstFieldB));
        }
        // When no end byte was found, end equals size and the scan stops.
        p = end + 1; // past the end byte
    }
    return static_cast<int>(presets.size() - before);
}

} // namespace qm
