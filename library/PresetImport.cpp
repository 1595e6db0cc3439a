#include "library/PresetImport.h"

#include "library/MidiFileSysex.h"
#include "library/PresetText.h"
#include "library/SysexImport.h"
#include "library/Transients.h"
#include "library/VstPresetImport.h"

namespace {

constexpr size_t kMinFileBytes = 8;
constexpr uint8_t kSysexStart = 0xF0;
constexpr size_t kSecondHeaderOffset = 128; // dumps saved behind a 128-byte header

bool loadFile(const juce::File& file, juce::MemoryBlock& data)
{
    return file.existsAsFile() && file.loadFileAsData(data);
}

bool looksLikeSysex(const juce::String& extension, const uint8_t* bytes, size_t size)
{
    return extension == ".syx" || extension == ".mid" || bytes[0] == kSysexStart
        || (size > kSecondHeaderOffset && bytes[kSecondHeaderOffset] == kSysexStart) || isMidiFile(bytes, size);
}

// MIDI files hold their messages as events; anything else is scanned as it is.
int importSysexFile(const uint8_t* bytes, size_t size, std::vector<Preset>& presets)
{
    if (isMidiFile(bytes, size))
    {
        const std::vector<uint8_t> messages = midiFileSysex(bytes, size);
        const int found = importSysex(messages.data(), messages.size(), presets);
        if (found > 0)
            return found;
    }
    return importSysex(bytes, size, presets);
}

// References that can be found from the imported file's folder point at the
// file found; the others stay as they were.
void resolveTransientRefs(std::vector<Preset>& presets, size_t from, const juce::File& importedFile)
{
    const juce::File folder = importedFile.getParentDirectory();
    for (size_t i = from; i < presets.size(); ++i)
    {
        juce::String& ref = presets[i].transientRef;
        if (ref.isEmpty())
            continue;
        const juce::String normalized = normalizeWtbRef(ref);
        const juce::File found = resolveTransientFile(normalized, folder);
        if (!found.existsAsFile())
            continue;
        const int entryAt = normalized.indexOfIgnoreCase(".wtb#");
        ref = found.getFullPathName();
        if (entryAt >= 0)
            ref << "#" << normalized.substring(entryAt + 5);
    }
}

} // namespace

int importFile(const juce::File& file, std::vector<Preset>& presets, juce::String& bankName, juce::String& message)
{
    message.clear();
    juce::MemoryBlock data;
    if (!loadFile(file, data) || data.getSize() < kMinFileBytes)
    {
        message = "Cannot read file";
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(data.getData());
    const size_t size = data.getSize();
    const size_t before = presets.size();

    bankName = file.getFileNameWithoutExtension();
    const juce::String extension = file.getFileExtension().toLowerCase();
    if (extension == ".qmbank" || extension == ".qmpreset")
        readBankText(juce::String::createStringFromData(bytes, static_cast<int>(size)), presets, &bankName);
    else if (looksLikeSysex(extension, bytes, size))
    {
        if (importSysexFile(bytes, size, presets) == 0)
            message = "No compatible System Exclusive data found";
    }
    else if (isVstPresetFile(bytes, size))
        importVstPresets(bytes, size, file.getFileNameWithoutExtension(), presets);
    else
        message = "Unknown file format";

    resolveTransientRefs(presets, before, file);
    const size_t count = presets.size() - before;
    if (count > 0 && message.isEmpty())
        message = juce::String(static_cast<int>(count)) + " presets imported";
    return static_cast<int>(count);
}
