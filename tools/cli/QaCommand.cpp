// quenmora qa: renders every factory or user preset and checks it against
// the rules of PresetQa.h, one line per preset, a summary per bank.
#include "CliCommands.h"

#include "library/SoundLibrary.h"
#include "tools/cli/PresetLoading.h"
#include "tools/cli/PresetQa.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

namespace qm::cli {

namespace {

bool parseCount(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return value > 0;
}

// Every note's measures, for tuning the rules: key, peak, loudness, centroid,
// attack, silence and the level at the end of the held key.
std::string detail(const PresetCheck& c)
{
    std::string text;
    for (size_t k = 0; k < c.notes.size(); ++k)
    {
        const auto& m = c.notes[k];
        char note[160];
        std::snprintf(note, sizeof(note), "\t%d:%.3f:%.1f:%.0f:%.3f:%.2f:%.1f", kQaKeys[k], static_cast<double>(m.peak),
                      m.loudnessDb, m.centroidHz, m.attackSeconds, m.reachesSilence ? m.silenceSeconds : 99.0,
                      m.holdEndDb);
        text += note;
    }
    return text;
}

std::string line(const PresetCheck& c)
{
    const auto& mid = c.notes[1];
    char numbers[160];
    std::snprintf(numbers, sizeof(numbers), "%.3f\t%.1f\t%.0f\t%.0f\t%s%.2f", static_cast<double>(c.peak), c.loudnessDb,
                  mid.centroidHz, 1000.0 * mid.attackSeconds, mid.reachesSilence ? "" : ">", mid.silenceSeconds);
    std::string verdict = "ok";
    if (!c.problems.empty())
    {
        verdict = "FAIL:";
        for (size_t i = 0; i < c.problems.size(); ++i)
            verdict += (i == 0 ? " " : "; ") + c.problems[i];
    }
    return std::to_string(c.bank) + "\t" + std::to_string(c.index) + "\t" + c.preset->category.toStdString() + "\t"
        + c.preset->name.toStdString() + "\t" + numbers + "\t" + verdict;
}

// Measures and checks the presets in parallel: every note has its own
// processor, so the workers share nothing but the wave-set cache.
void measureAll(std::vector<PresetCheck>& checks, int jobs)
{
    std::atomic<size_t> next { 0 };
    const auto work = [&] {
        for (size_t k = next++; k < checks.size(); k = next++)
        {
            measurePreset(checks[k]);
            checkPreset(checks[k]);
        }
    };
    std::vector<std::thread> workers;
    for (int j = 1; j < jobs; ++j)
        workers.emplace_back(work);
    work();
    for (auto& worker : workers)
        worker.join();
}

} // namespace

int runQa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const SoundLibrary library;
    int only = -1, sample = 0, jobs = 1;
    bool details = false;
    for (size_t i = 0; i < args.size();)
    {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--detail")
            details = true, i += 1;
        else if (args[i] == "--bank" && hasValue && parseBankIndex(library, args[i + 1], only))
            i += 2;
        else if (args[i] == "--sample" && hasValue && parseCount(args[i + 1], sample))
            i += 2;
        else if (args[i] == "--jobs" && hasValue && parseCount(args[i + 1], jobs) && jobs <= 64)
            i += 2;
        else
        {
            err << "quenmora qa: expected [--bank N] [--sample K] [--jobs J] [--detail] (N a bank of quenmora banks, K "
                   "> 0, J 1..64)\n";
            return kExitUsage;
        }
    }

    out << "# bank\tindex\tcategory\tname\tpeak\trms_db\tcentroid_hz\tattack_ms\tsilence_s\tverdict\n";
    int failed = 0, checked = 0;
    for (size_t b = 0; b < library.banks.size(); ++b)
    {
        if (only >= 0 ? static_cast<int>(b) != only : !library.banks[b].isFactory)
            continue;
        const auto& presets = library.banks[b].presets;
        const size_t count = sample > 0 ? std::min(presets.size(), static_cast<size_t>(sample)) : presets.size();
        std::vector<PresetCheck> checks(count);
        for (size_t k = 0; k < count; ++k)
        {
            checks[k].bank = static_cast<int>(b);
            checks[k].index = static_cast<int>(k * presets.size() / count); // evenly spread when sampling
            checks[k].preset = &presets[static_cast<size_t>(checks[k].index)];
        }
        measureAll(checks, jobs);
        double median = 0.0;
        checkBank(checks, median);
        int bankFailed = 0;
        for (const auto& c : checks)
        {
            out << line(c) << (details ? detail(c) : std::string()) << '\n';
            bankFailed += c.problems.empty() ? 0 : 1;
        }
        char summary[200];
        std::snprintf(summary, sizeof(summary), "# bank %zu %s: %zu checked, %d failed, median rms %.1f dB\n", b,
                      library.banks[b].name.toRawUTF8(), checks.size(), bankFailed, median);
        out << summary << std::flush;
        failed += bankFailed;
        checked += static_cast<int>(checks.size());
    }
    out << "# " << checked << " presets checked, " << failed << " failed\n";
    return failed > 0 ? kExitFailure : kExitOk;
}

} // namespace qm::cli
