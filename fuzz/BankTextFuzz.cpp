// Bank and preset text as read from bank files, imports and the host state.
// Besides not crashing, what the reader gives must be stable: written and
// read again it gives the same text.
#include "fuzz/FuzzSupport.h"
#include "library/PresetText.h"

namespace {

juce::String rewrite(const juce::String& text)
{
    Bank bank;
    readBankText(text, bank.presets, &bank.name);
    return writeBankText(bank);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::String text = juce::String::createStringFromData(data, static_cast<int>(size));
    const juce::String once = rewrite(text);
    const juce::String twice = rewrite(once);
    QMFUZZ_CHECK(rewrite(twice) == twice);
    return 0;
}
