// quenmora import FILE [--into N]: presets from a bank or preset file, a
// System Exclusive dump, a MIDI file or a VST program or bank file, printed
// as bank text or appended to a user bank.
#include "CliCommands.h"

#include "library/PresetImport.h"
#include "library/PresetText.h"
#include "library/SoundLibrary.h"
#include "tools/cli/PresetLoading.h"

namespace qm::cli {

namespace {

struct ImportArgs
{
    std::string file;
    std::string into; // empty: print the presets
};

bool parseImportArgs(const std::vector<std::string>& args, ImportArgs& parsed)
{
    bool haveInto = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--into" && !haveInto && i + 1 < args.size())
        {
            parsed.into = args[++i];
            haveInto = true;
        }
        else if (parsed.file.empty() && !args[i].empty() && args[i].rfind("--", 0) != 0)
            parsed.file = args[i];
        else
            return false;
    }
    return !parsed.file.empty();
}

void printMessage(const juce::String& message, std::ostream& err)
{
    if (message.isNotEmpty())
        err << message << '\n';
}

} // namespace

int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ImportArgs parsed;
    if (!parseImportArgs(args, parsed))
    {
        err << "quenmora import: expected FILE [--into N]\n";
        return kExitUsage;
    }

    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(parsed.file));
    if (parsed.into.empty())
    {
        Bank imported;
        juce::String message;
        const int count = importFile(file, imported.presets, imported.name, message);
        printMessage(message, err);
        if (count == 0)
            return kExitFailure;
        out << writeBankText(imported).toStdString();
        return kExitOk;
    }

    // The target bank is checked before anything is read, so a wrong index
    // never leaves a half-done import behind.
    SoundLibrary library;
    int bank = -1;
    if (!parseBankIndex(library, parsed.into, bank) || library.banks[static_cast<size_t>(bank)].isFactory)
    {
        err << "quenmora import: --into " << parsed.into << " is not a user bank (see quenmora banks)\n";
        return kExitUsage;
    }
    const juce::String refusal = library.saveRefusal(bank);
    if (refusal.isNotEmpty())
    {
        err << "quenmora import: " << refusal << '\n';
        return kExitFailure;
    }
    std::vector<Preset> presets;
    juce::String bankName, message;
    const int count = importFile(file, presets, bankName, message);
    printMessage(message, err);
    if (count == 0)
        return kExitFailure;
    if (!library.appendPresets(bank, presets).written)
    {
        const juce::String why = library.saveRefusal(bank);
        err << "quenmora import: could not write "
            << library.banks[static_cast<size_t>(bank)].bankFile.getFullPathName()
            << (why.isNotEmpty() ? ": " + why : juce::String()) << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace qm::cli
