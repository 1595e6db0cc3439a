#include "library/FxpProgram.h"

#include "library/CategoryClassifier.h"
#include "library/FxpLayouts.h"
#include "library/TidyName.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm {

namespace {

constexpr size_t kMinChunkBytes = 60;
constexpr size_t kMinChunkSize = 56; // header and name included
constexpr size_t kSizeOffset = 4;
constexpr size_t kMagicOffset = 8;
constexpr size_t kPluginIdOffset = 16;
constexpr size_t kNameOffset = 28;
constexpr size_t kNameBytes = 28;
constexpr size_t kHeaderBytes = 8; // magic and size: not counted in the size

// Parameter layout: the float list after the name.
constexpr size_t kParametersOffset = 56;
constexpr size_t kMinParameterSize = 316;
constexpr size_t kParameterSizeBase = 48;

// Chunk layout: a length, then floats, then an optional sample reference.
constexpr size_t kOpaqueLengthOffset = 56;
constexpr size_t kOpaqueDataOffset = 60;
constexpr size_t kMinOpaqueLength = 333;
constexpr size_t kTransientRefOffset = 332; // within the opaque data
constexpr size_t kMinTransientRefChars = 5;
constexpr size_t kTransientFloats = 6;

uint32_t readBe32(const uint8_t* b)
{
    return (uint32_t { b[0] } << 24) | (uint32_t { b[1] } << 16) | (uint32_t { b[2] } << 8) | uint32_t { b[3] };
}

// A big-endian float; infinities and NaNs count as 0.
double readBeFloat(const uint8_t* b)
{
    const uint32_t bits = readBe32(b);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return std::isfinite(value) ? static_cast<double>(value) : 0.0;
}

bool hasTag(const uint8_t* b, const char* tag) { return std::memcmp(b, tag, 4) == 0; }

// Bytes as text, each byte one character, up to the first zero byte.
juce::String readName(const uint8_t* b, size_t length)
{
    juce::String text;
    for (size_t i = 0; i < length && b[i] != 0; ++i)
        text += static_cast<juce::juce_wchar>(b[i]);
    return text;
}

int truncatedToInt(double value) { return static_cast<int>(std::clamp(std::trunc(value), 0.0, 2147483647.0)); }

// A reference after the values: printable text holding a dot, its zero
// byte, and six floats of which we use root, loop switch, loop start and end.
void readTransient(const uint8_t* data, size_t length, Preset& preset)
{
    size_t end = kTransientRefOffset;
    while (end < length && data[end] != 0)
        ++end;
    juce::String ref;
    bool printable = true;
    for (size_t i = kTransientRefOffset; i < end; ++i)
    {
        printable = printable && data[i] >= 0x20 && data[i] <= 0x7E;
        ref += static_cast<juce::juce_wchar>(data[i]);
    }
    const size_t chars = end - kTransientRefOffset;
    const bool fits = end < length && length - (end + 1) >= 4 * kTransientFloats;
    if (!printable || chars < kMinTransientRefChars || !ref.containsChar('.') || !fits)
        return;
    double f[kTransientFloats];
    for (size_t i = 0; i < kTransientFloats; ++i)
        f[i] = readBeFloat(data + end + 1 + 4 * i);
    preset.transientRef = ref;
    preset.transientRate = 0;
    preset.transientRoot = static_cast<int>(std::clamp(std::round(127.0 * f[1]), 0.0, 127.0));
    preset.loopStart = truncatedToInt(f[4]);
    preset.loopEnd = std::trunc(f[5]) >= 1.0 ? truncatedToInt(f[5]) : 0;
    preset.loopOn = preset.loopEnd >= 1 && f[3] > 0.5 && preset.loopStart < preset.loopEnd;
}

void readParameterLayout(const uint8_t* bytes, size_t size, Preset& preset)
{
    ParameterLayoutValues source {};
    const size_t count = std::min<size_t>(kParameterLayoutValues, (size - kParameterSizeBase) / 4);
    for (size_t i = 0; i < count; ++i)
        source[i] = readBeFloat(bytes + kParametersOffset + 4 * i);
    applyParameterLayout(source, preset);
}

// False when the opaque data is too short or runs past the chunk.
bool readChunkLayout(const uint8_t* bytes, size_t size, Preset& preset)
{
    const size_t length = readBe32(bytes + kOpaqueLengthOffset);
    if (length < kMinOpaqueLength || length + kOpaqueLengthOffset + 3 >= size + kHeaderBytes)
        return false;
    const uint8_t* data = bytes + kOpaqueDataOffset;
    ChunkLayoutValues source {};
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = readBeFloat(data + 4 * i);
    applyChunkLayout(source, preset);
    readTransient(data, length, preset);
    return true;
}

} // namespace

size_t readFxpProgram(const uint8_t* bytes, size_t available, Preset& preset, FxpChunkKind* kind)
{
    FxpChunkKind ignored;
    FxpChunkKind& result = kind != nullptr ? *kind : ignored;
    result = FxpChunkKind::notAChunk;
    if (available < kMinChunkBytes || std::memcmp(bytes + 1, "cnK", 3) != 0 || (bytes[0] != 'C' && bytes[0] != 0))
        return 0;
    const size_t size = readBe32(bytes + kSizeOffset);
    if (size + kHeaderBytes > available || size + kHeaderBytes < kMinChunkSize)
        return 0;
    const size_t occupied = size + kHeaderBytes;

    const uint8_t* magic = bytes + kMagicOffset;
    const bool opaque = hasTag(magic, "FPCh");
    if (!opaque && !hasTag(magic, "FxCk"))
    {
        result = FxpChunkKind::notAProgram;
        return occupied;
    }

    preset = Preset();
    preset.name = tidyName(readName(bytes + kNameOffset, kNameBytes));
    result = FxpChunkKind::program;
    if (opaque && hasTag(bytes + kPluginIdOffset, "2901"))
    {
        if (!readChunkLayout(bytes, size, preset))
        {
            preset.name.clear();
            result = FxpChunkKind::damaged;
            return occupied;
        }
    }
    else
    {
        if (size < kMinParameterSize)
            return occupied; // too short for the values: name and defaults only
        readParameterLayout(bytes, size, preset);
    }

    preset.category = classifyCategory(preset);
    if (preset.name.isEmpty())
        preset.name = "Imported";
    return occupied;
}

} // namespace qm
