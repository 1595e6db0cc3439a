// quenmora qa: renders every factory or user preset and checks it against
// the rules of PresetQa.h, one line per preset, a summary per bank.
#include "CliCommands.h"

#include "library/SoundLibrary.h"
#include "tools/cli/PresetLoading.h"
#include "tools/cli/PresetQa.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

namespace qm::cli {

namespace {

// Accepts only one to six decimal digits, so std::stoi cannot overflow (at most 999999) and signs,
// spaces or fractions are refused; zero is parsed into value but the result is false, so "--sample
// 0" is a usage error.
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

// One row in the column order of the header that runQa prints; the single-note columns come from
// the C4 note (notes[1]). A ">" before the silence or tail seconds marks a note or chord that had
// not ended when its render stopped.
std::string line(const PresetCheck& c)
{
    const auto& mid = c.notes[1];
    char numbers[240];
    std::snprintf(numbers, sizeof(numbers), "%.3f\t%.1f\t%.0f\t%.0f\t%s%.2f\t%.3f\t%.1f\t%s%.2f\t%.1f",
                  static_cast<double>(c.peak), c.loudnessDb, mid.centroidHz, 1000.0 * mid.attackSeconds,
                  mid.reachesSilence ? "" : ">", mid.silenceSeconds, static_cast<double>(c.chord.peak),
                  c.chord.loudnessLufs, c.chord.tailEnds ? "" : ">", c.chord.tailSeconds, c.chord.tailDbfs);
    // With problems {"a", "b"} the verdict reads "FAIL: a; b".
    std::string verdict = "ok";
    if (!c.problems.empty())
    {
        verdict = "FAIL:";
        for (size_t i = 0; i < c.problems.size(); ++i)
            verdict += (i == 0 ? " " : "; ") + c.problems[i];
    }
    // Needs c.preset set; runQa points every check at its preset before measuring.
    return std::to_string(c.bank) + "\t" + std::to_string(c.index) + "\t" + c.preset->category.toStdString() + "\t"
        + c.preset->name.toStdString() + "\t" + numbers + "\t" + verdict;
}

// A bank's closing line: how many failed, its single-note median level, its
// chords' loudness (median and range), worst chord peak and longest tail.
std::string bankSummary(size_t bank, const std::string& name, const std::vector<PresetCheck>& checks, int failed)
{
    // -200 marks a loudness that could not be measured, so such presets stay out of the medians
    // and out of the chord range.
    std::vector<double> single, chord;
    float worstPeak = 0.0f;
    double longestTail = 0.0;
    bool tailEnds = true;
    for (const auto& c : checks)
    {
        if (c.loudnessDb > -200.0)
            single.push_back(c.loudnessDb);
        if (c.chord.loudnessLufs > -200.0)
            chord.push_back(c.chord.loudnessLufs);
        worstPeak = std::max(worstPeak, c.chord.peak);
        // The ">" follows the presets that share the longest tail: a strictly longer tail replaces
        // the flag, an equal one is combined with AND. Tails 3.0 s (ends) and 4.25 s (does not
        // end) print ">4.25".
        if (c.chord.tailSeconds >= longestTail)
            tailEnds = c.chord.tailSeconds > longestTail ? c.chord.tailEnds : tailEnds && c.chord.tailEnds;
        longestTail = std::max(longestTail, c.chord.tailSeconds);
    }
    // With no measured chord, both ends and the median print -200 and the spread prints 0.
    const double low = chord.empty() ? -200.0 : *std::min_element(chord.begin(), chord.end());
    const double high = chord.empty() ? -200.0 : *std::max_element(chord.begin(), chord.end());
    char text[400];
    std::snprintf(text, sizeof(text),
                  "# bank %zu %s: %zu checked, %d failed, median rms %.1f dB, chord loudness median %.1f LUFS "
                  "(%.1f to %.1f, spread %.1f LU), worst chord peak %.3f, longest tail %s%.2f s\n",
                  bank, name.c_str(), checks.size(), failed, median(single), median(chord), low, high, high - low,
                  static_cast<double>(worstPeak), tailEnds ? "" : ">", longestTail);
    return text;
}

// Measures and checks the presets in parallel: every note has its own
// processor, so the workers share nothing but the wave-set cache.
void measureAll(std::vector<PresetCheck>& checks, int jobs)
{
    // Workers take indices by atomically incrementing next, so each preset is measured by exactly
    // one worker, and each worker stops at its first index past the end.
    std::atomic<size_t> next { 0 };
    const auto work = [&] {
        for (size_t k = next++; k < checks.size(); k = next++)
        {
            measurePreset(checks[k]);
            checkPreset(checks[k]);
        }
    };
    std::vector<std::thread> workers;
    // jobs counts the calling thread: jobs 1 starts no thread, jobs 4 starts three and works on
    // the caller as the fourth.
    for (int j = 1; j < jobs; ++j)
        workers.emplace_back(work);
    work();
    // Joined before returning, because checkBank reads every check's measures next.
    for (auto& worker : workers)
        worker.join();
}

} // namespace

int runQa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const SoundLibrary library;
    int only = -1, sample = 0, jobs = 1;
    bool details = false;
    // Options come in any order and a repeated one keeps its last value. Any unknown option,
    // missing value or bad value ends the run with a usage error.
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

    out << "# bank\tindex\tcategory\tname\tpeak\trms_db\tcentroid_hz\tattack_ms\tsilence_s\tchord_peak\tchord_lufs"
           "\ttail_s\ttail_dbfs\tverdict\n";
    std::vector<size_t> bankIndices;
    std::vector<std::vector<PresetCheck>> banks;
    for (size_t b = 0; b < library.banks.size(); ++b)
    {
        // With --bank only that bank is checked, factory or not; otherwise every factory bank is
        // checked.
        if (only >= 0 ? static_cast<int>(b) != only : !library.banks[b].isFactory)
            continue;
        const auto& presets = library.banks[b].presets;
        const size_t count = sample > 0 ? std::min(presets.size(), static_cast<size_t>(sample)) : presets.size();
        std::vector<PresetCheck> checks(count);
        for (size_t k = 0; k < count; ++k)
        {
            checks[k].bank = static_cast<int>(b);
            // k * size / count spreads a sample over the bank: 10 presets with --sample 4 check
            // indices 0, 2, 5 and 7. An empty bank gives count 0 and the loop never runs, so
            // nothing is divided by zero.
            checks[k].index = static_cast<int>(k * presets.size() / count); // evenly spread when sampling
            checks[k].preset = &presets[static_cast<size_t>(checks[k].index)];
        }
        // Each bank is measured before checkBank compares its presets. checkLoudness runs only
        // after every bank, because its median spans all of them.
        measureAll(checks, jobs);
        checkBank(checks);
        bankIndices.push_back(b);
        banks.push_back(std::move(checks));
    }
    // The pointers are taken only once banks has stopped growing. The rows are printed after
    // checkLoudness, which receives the checks as non-const pointers.
    std::vector<PresetCheck*> all;
    for (auto& checks : banks)
        for (auto& c : checks)
            all.push_back(&c);
    const LoudnessSpread spread = checkLoudness(all);

    int failed = 0, checked = 0;
    for (size_t k = 0; k < banks.size(); ++k)
    {
        const auto& checks = banks[k];
        int bankFailed = 0;
        for (const auto& c : checks)
        {
            out << line(c) << (details ? detail(c) : std::string()) << '\n';
            bankFailed += c.problems.empty() ? 0 : 1;
        }
        out << bankSummary(bankIndices[k], library.banks[bankIndices[k]].name.toStdString(), checks, bankFailed);
        failed += bankFailed;
        checked += static_cast<int>(checks.size());
    }
    char summary[200];
    std::snprintf(summary, sizeof(summary), "# chord loudness: median %.1f LUFS, %d of %d within +-4 LU%s\n",
                  spread.medianLufs, spread.withinCore, spread.measured,
                  spread.coreHolds ? "" : ": FAIL, fewer than 95 %");
    out << summary << "# " << checked << " presets checked, " << failed << " failed\n";
    // The loudness spread failure adds to the exit status only; the printed count of failed
    // presets leaves it out.
    if (!spread.coreHolds)
        ++failed;
    return failed > 0 ? kExitFailure : kExitOk;
}

} // namespace qm::cli
