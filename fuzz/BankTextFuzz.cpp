// Bank and preset text as read from bank files, imports and the host state.
// Besides not crashing, what the reader gives must be stable: written and
// read again it gives the same text. The check that decides whether a user's
// bank may be written back must pass what the writer writes.
#include "fuzz/FuzzSupport.h"
#include "library/BankTextCheck.h"
#include "library/PresetText.h"

namespace {

juce::String rewrite(const juce::String& text)
{
    qm::Bank bank;
    qm::readBankText(text, bank.presets, &bank.name);
    return qm::writeBankText(bank);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::String text = juce::String::createStringFromData(data, static_cast<int>(size));
    const juce::String once = rewrite(text);
    const juce::String twice = rewrite(once);
    QMFUZZ_CHECK(rewrite(twice) == twice);

    // The bytes as a bank file holds them (zero bytes and all), capped as the
    // library caps them.
    qm::Bank fromBytes;
    qm::bankTextProblem(std::string_view(reinterpret_cast<const char*>(data), size));
    qm::readBankText(std::string_view(reinterpret_cast<const char*>(data), size), fromBytes.presets, &fromBytes.name,
                     100);
    QMFUZZ_CHECK(fromBytes.presets.size() <= 100);
    QMFUZZ_CHECK(qm::bankTextProblem(qm::writeBankText(fromBytes).toStdString()).isEmpty());
    return 0;
}
