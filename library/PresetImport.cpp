/*
 * Imports presets from one file: it reads the file within the library size limit, picks a format
 * by extension and leading bytes, and appends what the matching reader finds. The readers are
 * given one more than an import may keep, so an over-full file is noticed and cut back.
 * Afterwards, only the newly appended presets lose their control characters and have their
 * transient references resolved against the file's folder. A message then sums up the result.
 */
#include "library/PresetImport.h"

#include "library/BoundedFileSearch.h"
#include "library/ControlCharacters.h"
#include "library/LibraryFileRead.h"
#include "library/MidiFileSysex.h"
#include "library/PresetText.h"
#include "library/SysexImport.h"
#include "library/Transients.h"
#include "library/VstPresetImport.h"

namespace qm {

namespace {

// Shorter data is rejected before any format check. looksLikeSysex reads bytes[0] and isMidiFile
// reads four bytes, and this length guarantees both are there.
constexpr size_t kMinFileBytes = 8;
constexpr uint8_t kSysexStart = 0xF0;
constexpr size_t kSecondHeaderOffset = 128; // dumps saved behind a 128-byte header

// Most transient searches an import may spend its time on: the references
// of a whole bank share one budget.
constexpr int kImportSearchEntries = 100000;
constexpr double kImportSearchSeconds = 2.0;

bool looksLikeSysex(const juce::String& extension, const uint8_t* bytes, size_t size)
{
    return extension == ".syx" || extension == ".mid" || bytes[0] == kSysexStart
        || (size > kSecondHeaderOffset && bytes[kSecondHeaderOffset] == kSysexStart) || isMidiFile(bytes, size);
}

// MIDI files hold their messages as events; anything else is scanned as it is.
int importSysexFile(const uint8_t* bytes, size_t size, std::vector<Preset>& presets, size_t maxPresets)
{
    // A MIDI file whose rebuilt messages give no presets is scanned again as raw bytes.
    if (isMidiFile(bytes, size))
    {
        const std::vector<uint8_t> messages = midiFileSysex(bytes, size);
        const int found = importSysex(messages.data(), messages.size(), presets, maxPresets);
        if (found > 0)
            return found;
    }
    return importSysex(bytes, size, presets, maxPresets);
}

// References that can be found from the imported file's folder point at the
// file found; the others stay as they were.
void resolveTransientRefs(std::vector<Preset>& presets, size_t from, const juce::File& importedFile)
{
    const juce::File folder = importedFile.getParentDirectory();
    SearchBudget budget(kImportSearchEntries, kImportSearchSeconds);
    for (size_t i = from; i < presets.size(); ++i)
    {
        juce::String& ref = presets[i].transientRef;
        if (ref.isEmpty())
            continue;
        const juce::String normalized = normalizeWtbRef(ref);
        const juce::File found = resolveTransientFile(normalized, folder, &budget);
        if (!found.existsAsFile())
            continue;
        // A reference into a .wtb bank keeps its entry part, and the +5 skips ".wtb#". When
        // normalized reads "pads.wtb#3" and /x/pads.wtb is found, ref becomes "/x/pads.wtb#3".
        const int entryAt = normalized.indexOfIgnoreCase(".wtb#");
        ref = found.getFullPathName();
        if (entryAt >= 0)
            ref << "#" << normalized.substring(entryAt + 5);
    }
}

// Every name, category and reference stays on its line of bank text.
void removeControlCharacters(std::vector<Preset>& presets, size_t from)
{
    for (size_t i = from; i < presets.size(); ++i)
    {
        Preset& p = presets[i];
        p.name = withoutControlCharacters(p.name);
        p.category = withoutControlCharacters(p.category);
        p.transientRef = withoutControlCharacters(p.transientRef);
    }
}

} // namespace

int importFile(const juce::File& file, std::vector<Preset>& presets, juce::String& bankName, juce::String& message)
{
    message.clear();
    std::string data;
    juce::String problem;
    const FileReadResult read = readLibraryFile(file, kMaxLibraryFileBytes, data, problem);
    if (read != FileReadResult::ok)
    {
        // A missing file and a refused read get separate messages, and nothing is appended in
        // either case.
        message = read == FileReadResult::missing ? juce::String("Cannot read file: it does not exist")
                                                  : "Cannot read file: " + problem;
        return 0;
    }
    if (data.size() < kMinFileBytes)
    {
        // An empty file gets its own message; files of 1 to 7 bytes are reported with their count.
        message = data.empty()
            ? juce::String("The file is empty")
            : "The file is too short to hold a preset (" + juce::String(static_cast<int>(data.size())) + " bytes)";
        return 0;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    const size_t size = data.size();
    // Everything from this index on is new. The cut, cleanup and counting below touch only that
    // part and leave earlier presets as they were.
    const size_t before = presets.size();
    // One more than may be kept tells a file that holds too many.
    const size_t limit = kMaxImportPresets + 1;

    // Set before reading so that a bank file's own name line can replace it.
    bankName = file.getFileNameWithoutExtension();
    const juce::String extension = file.getFileExtension().toLowerCase();
    // The extension is checked first, so .qmbank and .qmpreset files are read as bank text
    // whatever their bytes. System Exclusive is tested before VST, so a file that matches both is
    // read as System Exclusive. The bank reader's result is not checked; a bank file without
    // presets ends with "No presets found".
    if (extension == ".qmbank" || extension == ".qmpreset")
        readBankText(std::string_view(data), presets, &bankName, limit);
    else if (looksLikeSysex(extension, bytes, size))
    {
        if (importSysexFile(bytes, size, presets, limit) == 0)
            message = "No compatible System Exclusive data found";
    }
    else if (isVstPresetFile(bytes, size))
        importVstPresets(bytes, size, file.getFileNameWithoutExtension(), presets, limit);
    else
        message = "Unknown file format";
    bankName = withoutControlCharacters(bankName);

    // Counts only what this import added. If a reader returned 10001, the resize keeps the first
    // 10000.
    const bool tooMany = presets.size() - before > kMaxImportPresets;
    if (tooMany)
        presets.resize(before + kMaxImportPresets);
    // Cleanup and resolution run after the cut, so dropped presets cost no search budget.
    removeControlCharacters(presets, before);
    resolveTransientRefs(presets, before, file);
    const size_t count = presets.size() - before;
    // The cut-short message replaces any reader message. Otherwise a reader's message, such as no
    // System Exclusive found, is kept, and only an empty message is filled in.
    if (tooMany)
        message = "Only the first " + juce::String(static_cast<int>(kMaxImportPresets)) + " presets of "
            + file.getFileName() + " imported (an import takes at most that many)";
    else if (count > 0 && message.isEmpty())
        message = juce::String(static_cast<int>(count)) + " presets imported";
    else if (count == 0 && message.isEmpty())
        message = "No presets found in " + file.getFileName();
    return static_cast<int>(count);
}

} // namespace qm
