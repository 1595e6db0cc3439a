/*
 * Unpacks the gzip-compressed factory text built into the program and splits it into banks, one
 * per "[bank]" section, each read with readBankText and marked as factory. factoryBanks builds the
 * list on first use and returns the same list afterwards.
 */
#include "library/FactoryBanks.h"

#include "library/PresetText.h"

namespace qm {

juce::String inflateFactoryText()
{
    juce::MemoryInputStream compressed(kFactoryBankGzip, kFactoryBankGzipSize, false);
    juce::GZIPDecompressorInputStream inflater(&compressed, false, juce::GZIPDecompressorInputStream::gzipFormat);
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream(bytes, false).writeFromInputStream(inflater, -1);
    return juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), static_cast<int>(bytes.getSize()));
}

std::vector<Bank> cutFactoryBanks(const juce::String& text)
{
    static const juce::String kBankSection("[bank]");
    std::vector<int> starts { 0 };
    // Searching from position 1 keeps a "[bank]" at position 0 from being counted twice, since 0
    // is already a start.
    for (int at = text.indexOf(1, kBankSection); at >= 0; at = text.indexOf(at + 1, kBankSection))
        starts.push_back(at);

    std::vector<Bank> banks;
    for (size_t i = 0; i < starts.size(); ++i)
    {
        const int end = i + 1 < starts.size() ? starts[i + 1] : text.length();
        const juce::String piece = text.substring(starts[i], end);
        // Text before the first section holds no "[bank]" and is dropped.
        if (!piece.contains(kBankSection))
            continue;
        Bank bank;
        bank.isFactory = true;
        readBankText(piece, bank.presets, &bank.name);
        // Sections that yield no presets are not kept.
        if (!bank.presets.empty())
            banks.push_back(std::move(bank));
    }
    return banks;
}

const std::vector<Bank>& factoryBanks()
{
    // A function-local static is built once, on the first call, even if several threads call at
    // once.
    static const std::vector<Bank> banks = cutFactoryBanks(inflateFactoryText());
    return banks;
}

} // namespace qm
