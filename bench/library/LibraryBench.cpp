// The sound library's file work: creating a processor (which scans the user's
// banks) with a library of 20 user banks, and saving a bank of 16,000
// presets. HOME points at a temporary folder, never at the user's own.
#include "library/PresetText.h"
#include "library/SoundLibrary.h"
#include "library/TextFileWriter.h"
#include "plugin/QuenmoraProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qm::bench {

// 20 banks of 128 presets give 2560 user presets for the processor to scan.
constexpr int kUserBanks = 20;
constexpr int kPresetsPerUserBank = 128;
constexpr int kLargeBankPresets = 16000;

// Preset i sets parameter i mod kNumParams to its maximum and leaves the rest untouched, so
// neighbouring presets differ.
Bank makeBank(const juce::String& name, int presets)
{
    Bank bank;
    bank.name = name;
    for (int i = 0; i < presets; ++i)
    {
        Preset preset;
        preset.name = "Sound " + juce::String(i);
        preset.category = "Pad";
        preset.values[static_cast<size_t>(i % qm::kNumParams)] = qm::paramDefs[i % qm::kNumParams].max;
        bank.presets.push_back(preset);
    }
    return bank;
}

// Empties the bank folder first, so a count of 0 leaves it existing but empty.
void writeUserBanks(int count)
{
    const juce::File folder = SoundLibrary::bankFolder();
    folder.deleteRecursively();
    folder.createDirectory();
    for (int b = 0; b < count; ++b)
    {
        const Bank bank = makeBank("Bench Bank " + juce::String(b), kPresetsPerUserBank);
        replaceFileWithText(folder.getChildFile(bank.name + ".qmbank"), writeBankText(bank));
    }
}

// The banks are written once, outside the loop; each iteration builds and destroys a whole
// processor.
void BM_CreateProcessorWithUserBanks(benchmark::State& state)
{
    writeUserBanks(kUserBanks);
    for (auto _ : state)
    {
        QuenmoraProcessor processor;
        benchmark::DoNotOptimize(processor.library.banks.size());
    }
}

void BM_SaveLargeBank(benchmark::State& state)
{
    // Clears away the banks an earlier benchmark left, so they play no part here.
    writeUserBanks(0);
    SoundLibrary library;
    library.banks.push_back(makeBank("Large Bench Bank", kLargeBankPresets));
    const int index = static_cast<int>(library.banks.size()) - 1;
    // Gives the bank a file in the bank folder for saveBank to write.
    library.banks.back().bankFile = SoundLibrary::bankFolder().getChildFile("Large Bench Bank.qmbank");
    for (auto _ : state)
        benchmark::DoNotOptimize(library.saveBank(index));
}

BENCHMARK(BM_CreateProcessorWithUserBanks)->Unit(benchmark::kMillisecond);
// Three iterations only, each saving 16000 presets.
BENCHMARK(BM_SaveLargeBank)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace qm::bench

int main(int argc, char** argv)
{
    // HOME is redirected to a fresh temporary folder before JUCE starts or any benchmark runs, and
    // that folder is removed at the end.
    const juce::TemporaryFile home;
    home.getFile().createDirectory();
    setenv("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    home.getFile().deleteRecursively();
    return 0;
}
