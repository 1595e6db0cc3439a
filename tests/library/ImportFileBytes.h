// Import test files made byte by byte: System Exclusive messages, MIDI
// files, VST programs and banks. Every field is written here, so a test can
// say exactly which byte it breaks.
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qm::test {

using Bytes = std::vector<uint8_t>;

// Byte by byte: GCC's bounds warnings misread range inserts into short vectors.
inline void append(Bytes& to, const Bytes& more)
{
    to.reserve(to.size() + more.size());
    for (const uint8_t b : more)
        to.push_back(b);
}

inline void appendText(Bytes& to, const std::string& text)
{
    to.reserve(to.size() + text.size());
    for (const char c : text)
        to.push_back(static_cast<uint8_t>(c));
}

inline void appendBe32(Bytes& to, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        to.push_back(static_cast<uint8_t>(v >> shift));
}

inline void appendBeFloat(Bytes& to, float f)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof(bits));
    appendBe32(to, bits);
}

// --- System Exclusive --------------------------------------------------------

using BlockData = std::array<uint8_t, 51>;

// Puts a 6-bit value at a bit position, least significant bit first.
inline void setField(BlockData& data, int firstBit, int value)
{
    for (int b = 0; b < 6; ++b)
    {
        const int n = firstBit + b;
        const auto mask = static_cast<uint8_t>(1 << (n % 8));
        if ((value >> b) & 1)
            data[static_cast<size_t>(n / 8)] |= mask;
        else
            data[static_cast<size_t>(n / 8)] &= static_cast<uint8_t>(~mask);
    }
}

// The semitone steps of sounds A and B in one block.
inline BlockData blockWithSemitones(const std::array<int, 8>& a, const std::array<int, 8>& b)
{
    BlockData data {};
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37 + 11); // other fields hold something
    for (int j = 0; j < 8; ++j)
    {
        setField(data, 157 + 6 * j, a[static_cast<size_t>(j)]);
        setField(data, 353 + 6 * j, b[static_cast<size_t>(j)]);
    }
    return data;
}

// 102 bytes: each data byte as high nibble, low nibble. The upper four bits
// of each wire byte carry junk the reader must ignore.
inline Bytes encodeBlock(const BlockData& data)
{
    Bytes block;
    for (const uint8_t d : data)
    {
        block.push_back(static_cast<uint8_t>(0x30 | (d >> 4)));
        block.push_back(static_cast<uint8_t>(0x50 | (d & 0x0F)));
    }
    return block;
}

inline Bytes sysexMessage(const Bytes& payload, uint8_t manufacturer = 0x29, bool withEnd = true)
{
    Bytes m { 0xF0, manufacturer, 0x00, 0x10 };
    append(m, payload);
    if (withEnd)
        m.push_back(0xF7);
    return m;
}

inline Bytes sysexBlocks(const std::vector<BlockData>& blocks)
{
    Bytes payload;
    for (const auto& b : blocks)
        append(payload, encodeBlock(b));
    return sysexMessage(payload);
}

// --- MIDI files ----------------------------------------------------------------

inline Bytes varLength(uint32_t n)
{
    Bytes out { static_cast<uint8_t>(n & 0x7F) };
    while ((n >>= 7) != 0)
        out.insert(out.begin(), static_cast<uint8_t>(0x80 | (n & 0x7F)));
    return out;
}

// A format-1 MIDI file with one track of these events (delta times included).
inline Bytes midiFile(const std::vector<Bytes>& events)
{
    Bytes track;
    for (const auto& e : events)
        append(track, e);
    append(track, { 0x00, 0xFF, 0x2F, 0x00 });
    Bytes file;
    appendText(file, "MThd");
    appendBe32(file, 6);
    append(file, { 0x00, 0x01, 0x00, 0x01, 0x00, 0x60 });
    appendText(file, "MTrk");
    appendBe32(file, static_cast<uint32_t>(track.size()));
    append(file, track);
    return file;
}

// A System Exclusive event: delta, status (F0 or F7), length, bytes.
inline Bytes sysexEvent(uint8_t delta, uint8_t status, const Bytes& bytes)
{
    Bytes e { delta, status };
    append(e, varLength(static_cast<uint32_t>(bytes.size())));
    append(e, bytes);
    return e;
}

// --- VST programs and banks ---------------------------------------------------

inline Bytes programName(const std::string& name)
{
    Bytes b(28, 0);
    std::memcpy(b.data(), name.data(), std::min<size_t>(name.size(), 27));
    return b;
}

inline Bytes chunk(const std::string& kind, const Bytes& body, const std::string& magic = "CcnK")
{
    Bytes out;
    appendText(out, magic);
    appendBe32(out, static_cast<uint32_t>(body.size() + 4));
    appendText(out, kind);
    append(out, body);
    return out;
}

// A program in the parameter layout: a list of floats after the name.
inline Bytes fxpParameters(const std::string& name, const std::vector<float>& values,
                           const std::string& pluginId = "Abcd", const std::string& kind = "FxCk")
{
    Bytes body;
    appendBe32(body, 1);
    appendText(body, pluginId);
    appendBe32(body, 1);
    appendBe32(body, static_cast<uint32_t>(values.size()));
    append(body, programName(name));
    for (const float v : values)
        appendBeFloat(body, v);
    return chunk(kind, body);
}

// 100 parameter values, all 0 but those given.
inline std::vector<float> parameterValues(const std::vector<std::pair<int, float>>& set)
{
    std::vector<float> values(100, 0.0f);
    for (const auto& [index, value] : set)
        values[static_cast<size_t>(index)] = value;
    return values;
}

// The transient reference that may follow the 83 values of an opaque chunk.
struct ChunkTransient
{
    std::string ref;
    std::array<float, 6> floats {};
};

// A program in the chunk layout: an opaque block of 83 floats, an optional
// reference with its six floats, padded to at least `minLength` bytes.
inline Bytes fxpOpaque(const std::string& name, const std::vector<float>& values,
                       const ChunkTransient* transient = nullptr, size_t minLength = 340,
                       const std::string& pluginId = "2901")
{
    Bytes data;
    for (size_t i = 0; i < 83; ++i)
        appendBeFloat(data, i < values.size() ? values[i] : 0.0f);
    if (transient != nullptr)
    {
        appendText(data, transient->ref);
        data.push_back(0);
        for (const float f : transient->floats)
            appendBeFloat(data, f);
    }
    if (data.size() < minLength)
        data.resize(minLength, 0);
    Bytes body;
    appendBe32(body, 1);
    appendText(body, pluginId);
    appendBe32(body, 1);
    appendBe32(body, 0);
    append(body, programName(name));
    appendBe32(body, static_cast<uint32_t>(data.size()));
    append(body, data);
    return chunk("FPCh", body);
}

inline std::vector<float> chunkValues(const std::vector<std::pair<int, float>>& set)
{
    std::vector<float> values(83, 0.0f);
    for (const auto& [index, value] : set)
        values[static_cast<size_t>(index)] = value;
    return values;
}

// A bank header of the given kind, padded to where its programs start.
inline Bytes bankHeader(const std::string& kind)
{
    Bytes out;
    appendText(out, "CcnK");
    appendBe32(out, 0);
    appendText(out, kind);
    out.resize(kind == "FBCh" ? 160 : 156, 0);
    return out;
}

inline juce::File writeBytes(const juce::File& file, const Bytes& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

} // namespace qm::test
