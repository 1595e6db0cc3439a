/*
 * Reads VST program and bank files by the kind tag that follows the "CcnK" magic. A single program
 * is read once. A bank is walked from a fixed start offset, and readFxpProgram is called at each
 * position. Whenever a program cannot be read, the walk scans forward for the next chunk header
 * and resumes there. Results are appended to the caller's vector.
 */
#include "library/VstPresetImport.h"

#include "library/FxpProgram.h"

#include <cstring>

namespace qm {

namespace {

constexpr size_t kKindOffset = 8;
constexpr size_t kOpaqueBankStart = 160;
constexpr size_t kProgramBankStart = 156;
constexpr size_t kMinProgramBytes = 60;
constexpr size_t kSearchTail = 12; // a header needs its magic and kind

bool hasTagAt(const uint8_t* bytes, size_t size, size_t at, const char* tag)
{
    // The bounds test comes first, so a buffer shorter than at+4 bytes never reaches memcmp.
    return at + 4 <= size && std::memcmp(bytes + at, tag, 4) == 0;
}

// The next position after `from` where a program chunk header starts.
bool findNextProgram(const uint8_t* bytes, size_t size, size_t from, size_t& found)
{
    if (size < kSearchTail)
        return false;
    // Stopping kSearchTail bytes short keeps q+kKindOffset+4 inside the buffer. Only "cnK" is
    // compared, so the magic's first byte can be anything.
    for (size_t q = from; q < size - kSearchTail; ++q)
        if (std::memcmp(bytes + q + 1, "cnK", 3) == 0
            && (hasTagAt(bytes, size, q + kKindOffset, "FPCh") || hasTagAt(bytes, size, q + kKindOffset, "FxCk")))
        {
            found = q;
            return true;
        }
    return false;
}

void walkPrograms(const uint8_t* bytes, size_t size, size_t offset, std::vector<Preset>& presets, size_t maxPresets)
{
    size_t o = offset;
    const size_t before = presets.size();
    // maxPresets limits what this call appends, not the vector's total. The loop also stops once
    // no more than kMinProgramBytes remain.
    while (o + kMinProgramBytes < size && presets.size() - before < maxPresets)
    {
        Preset preset;
        const size_t used = readFxpProgram(bytes + o, size - o, preset);
        if (used > 0)
        {
            // A program read without a name is still consumed but not kept, and it does not count
            // towards maxPresets.
            if (preset.name.isNotEmpty())
                presets.push_back(std::move(preset));
            o += used;
            continue;
        }
        // The search starts one past o and writes o only on success, so each failure moves forward
        // or ends the walk.
        if (!findNextProgram(bytes, size, o + 1, o))
            break;
    }
}

} // namespace

bool isVstPresetFile(const uint8_t* bytes, size_t size) { return hasTagAt(bytes, size, 0, "CcnK"); }

int importVstPresets(const uint8_t* bytes, size_t size, const juce::String& fileName, std::vector<Preset>& presets,
                     size_t maxPresets)
{
    const size_t before = presets.size();
    if (hasTagAt(bytes, size, kKindOffset, "FBCh"))
        walkPrograms(bytes, size, kOpaqueBankStart, presets, maxPresets);
    else if (hasTagAt(bytes, size, kKindOffset, "FxBk"))
        walkPrograms(bytes, size, kProgramBankStart, presets, maxPresets);
    else
    {
        Preset preset;
        FxpChunkKind kind = FxpChunkKind::notAChunk;
        readFxpProgram(bytes, size, preset, &kind);
        // Only a program gives a sound: another kind of chunk, or a program
        // whose opaque data is unusable, would import the initial sound.
        if (kind == FxpChunkKind::program && maxPresets > 0)
        {
            // An empty name, or one equal to "Imported", takes the file name.
            if (preset.name.isEmpty() || preset.name == "Imported")
                preset.name = fileName;
            presets.push_back(std::move(preset));
        }
    }
    // This counts only this call's additions, so the vector may already hold presets.
    return static_cast<int>(presets.size() - before);
}

} // namespace qm
