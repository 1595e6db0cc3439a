// quenmora banks, presets and bank-text: the sound library of the current
// user (factory banks, then the bank files in documents / Quenmora / Banks).
// A bank file that could not be read is listed with "unreadable" and why.
#include "CliCommands.h"

#include "library/PresetText.h"
#include "library/SoundLibrary.h"
#include "tools/cli/PresetLoading.h"

namespace qm::cli {

int runBanks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (!args.empty())
    {
        err << "quenmora banks: unexpected argument '" << args[0] << "'\n";
        return kExitUsage;
    }
    const SoundLibrary library;
    for (size_t b = 0; b < library.banks.size(); ++b)
    {
        const Bank& bank = library.banks[b];
        out << b << '\t' << (bank.isFactory ? "factory" : "user") << '\t' << bank.presets.size() << '\t'
            << bank.name.toStdString();
        if (bank.unreadable)
            out << "\tunreadable: " << bank.unreadableReason.toStdString();
        out << '\n';
    }
    return kExitOk;
}

int runPresets(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const SoundLibrary library;
    int only = -1;
    if (!args.empty())
    {
        if (args.size() != 2 || args[0] != "--bank" || !parseBankIndex(library, args[1], only))
        {
            err << "quenmora presets: expected [--bank N] with N one of the banks (see quenmora banks)\n";
            return kExitUsage;
        }
    }
    for (size_t b = 0; b < library.banks.size(); ++b)
    {
        if (only >= 0 && static_cast<int>(b) != only)
            continue;
        const auto& presets = library.banks[b].presets;
        for (size_t i = 0; i < presets.size(); ++i)
            out << b << '\t' << i << '\t' << presets[i].category.toStdString() << '\t' << presets[i].name.toStdString()
                << '\n';
    }
    return kExitOk;
}

int runBankText(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const SoundLibrary library;
    int bank = -1;
    if (args.size() != 1 || !parseBankIndex(library, args[0], bank))
    {
        err << "quenmora bank-text: expected one bank index N (see quenmora banks)\n";
        return kExitUsage;
    }
    out << writeBankText(library.banks[static_cast<size_t>(bank)]).toStdString();
    return kExitOk;
}

} // namespace qm::cli
