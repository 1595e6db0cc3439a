/*
 * Writes the factory library as one .vstpreset file per sound. presetFile lays out the bytes of
 * each file around a sound's host state chunk. writeFactoryPresetFiles clears the folder's old
 * preset files, picks a unique name for each sound and writes the files.
 */
#include "tools/factorypresets/Vst3PresetFile.h"

#include "plugin/HostStateChunk.h"

#include <set>

namespace qm::vst3 {
namespace {

constexpr int kFormatVersion = 1;
constexpr int kClassIdLength = 32;
const char* const kExtension = ".vstpreset";

} // namespace

juce::MemoryBlock presetFile(const juce::String& classId, const juce::MemoryBlock& componentState)
{
    juce::MemoryOutputStream out;
    out.write("VST3", 4);
    out.writeInt(kFormatVersion);
    // The class ID always takes exactly 32 bytes: a shorter ID is padded with '0' on the right and
    // a longer one is cut. The header is therefore always 4 + 4 + 32 + 8 = 48 bytes, and the state
    // starts at offset 48.
    out.write(classId.paddedRight('0', kClassIdLength).substring(0, kClassIdLength).toRawUTF8(), kClassIdLength);
    const auto listOffsetAt = out.getPosition();
    out.writeInt64(0); // the chunk list's offset, written below

    const auto stateAt = static_cast<juce::int64>(out.getPosition());
    out.write(componentState.getData(), componentState.getSize());
    const auto listAt = static_cast<juce::int64>(out.getPosition());

    out.write("List", 4);
    out.writeInt(1);
    out.write("Comp", 4);
    out.writeInt64(stateAt);
    out.writeInt64(static_cast<juce::int64>(componentState.getSize()));

    // Going back to the placeholder overwrites only its 8 bytes. The bytes written after it stay,
    // so the returned block holds the whole file.
    out.setPosition(listOffsetAt);
    out.writeInt64(listAt);
    return out.getMemoryBlock();
}

juce::String presetFileName(const Bank& bank, const Preset& preset)
{
    return juce::File::createLegalFileName(bank.name + " - " + preset.name);
}

int writeFactoryPresetFiles(const std::vector<Bank>& banks, const juce::String& classId, const juce::File& folder)
{
    // createDirectory also succeeds for a folder that already exists. Only .vstpreset files
    // directly inside the folder are removed, so other files and subfolders stay.
    if (!folder.createDirectory())
        return -1;
    for (const auto& old : folder.findChildFiles(juce::File::findFiles, false, juce::String("*") + kExtension))
        old.deleteFile();

    std::set<juce::String> taken;
    int written = 0;
    for (int b = 0; b < static_cast<int>(banks.size()); ++b)
    {
        const Bank& bank = banks[static_cast<size_t>(b)];
        for (int i = 0; i < static_cast<int>(bank.presets.size()); ++i)
        {
            const Preset& preset = bank.presets[static_cast<size_t>(i)];
            // Two sounds of one name in a bank get numbered files.
            auto name = presetFileName(bank, preset);
            // Names are compared in lower case, so sounds that differ only in case do not
            // overwrite each other on case-insensitive file systems. For example, a second "Pad -
            // Air" becomes "Pad - Air 2".
            for (int n = 2; taken.count(name.toLowerCase()) != 0; ++n)
                name = presetFileName(bank, preset) + " " + juce::String(n);
            taken.insert(name.toLowerCase());

            juce::MemoryBlock chunk;
            writeHostStateChunk(preset, { { b, i }, bank.name, preset.name }, chunk);
            const auto bytes = presetFile(classId, chunk);
            // A failed write stops the run at once, and the files written so far stay in place.
            if (!folder.getChildFile(name + kExtension).replaceWithData(bytes.getData(), bytes.getSize()))
                return -1;
            ++written;
        }
    }
    return written;
}

} // namespace qm::vst3
