/*
 * Judges presets by rendering and measuring them. measurePreset plays each QA key alone and then a
 * chord, each through a fresh processor, and stores the note measures, the chord measures and a
 * mean note loudness in a PresetCheck. checkPreset turns these into problems by category,
 * checkLoudness compares each chord loudness with the median of the set, and checkBank flags
 * presets that nearly repeat an earlier one. measurePreset has to run on a check before the other
 * three read it, and every finding is added as a line of text to that check's problems.
 */
#include "PresetQa.h"

#include "plugin/QuenmoraProcessor.h"
#include "tools/cli/PresetLoading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qm::cli {

namespace {

// Samples per processed block; the same size is given to prepareToPlay, and only the last block of
// a render may be shorter.
constexpr int kBlock = 512;
constexpr float kClipPeak = 0.99f;
constexpr double kLevelSpreadDb = 12.0;
constexpr double kBassCentroidHz = 600.0;
constexpr double kSlowAttackSeconds = 0.060;
constexpr double kLongFadeSeconds = 0.5;
constexpr double kDecayDb = -6.0;
// A summed parameter distance below this counts as the same preset; see parameterDistance for how
// it adds up.
constexpr double kSameParameters = 0.25;
constexpr double kSameSpectrumDb = 1.5;
constexpr double kSameLoudnessDb = 1.5;
constexpr double kQuietBandDb = -60.0;
constexpr float kChordPeakLimit = 0.8913f; // -1 dBFS
constexpr float kQuietPeak = 1.0e-5f;      // -100 dBFS
constexpr double kQuietStopSeconds = 2.0;
// A chord more than 6 LU from the median is a problem; the set as a whole passes when 95 % of the
// measured chords lie within 4 LU of that median.
constexpr double kLoudnessWindowLu = 6.0;
constexpr double kLoudnessCoreLu = 4.0;
constexpr double kLoudnessCoreShare = 0.95;

// True only when the category equals one of the names exactly.
bool isCategory(const Preset& p, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (p.category == name)
            return true;
    return false;
}

// Keys struck together through a fresh processor, so no state carries over
// from the previous render or preset and every line of the report stands on
// its own. With stopWhenQuiet the render ends once the released sound has
// stayed below kQuietPeak for kQuietStopSeconds, longer than the longest
// delay line and reverb pre-delay: nothing can come back after that.
template <size_t N>
void renderKeys(const Preset& preset, const std::array<int, N>& keys, double holdSeconds, double seconds,
                bool stopWhenQuiet, std::vector<float>& left, std::vector<float>& right)
{
    QuenmoraProcessor processor;
    processor.setPlayConfigDetails(0, 2, kQaRate, kBlock);
    processor.prepareToPlay(kQaRate, kBlock);
    processor.loadPreset(preset);

    const int total = static_cast<int>(seconds * kQaRate);
    const int release = static_cast<int>(holdSeconds * kQaRate);
    const int quietStop = static_cast<int>(kQuietStopSeconds * kQaRate);
    left.assign(static_cast<size_t>(total), 0.0f);
    right.assign(static_cast<size_t>(total), 0.0f);
    juce::AudioBuffer<float> block(2, kBlock);
    juce::MidiBuffer midi;
    // Starts at the release sample, so the quiet time counts only from the note-off and never
    // includes the held part.
    int quietSince = release;
    for (int start = 0; start < total; start += kBlock)
    {
        const int n = std::min(kBlock, total - start);
        midi.clear();
        for (const int key : keys)
        {
            // Every key starts at sample 0 of the first block, all with the same velocity.
            if (start == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(kQaVelocity)), 0);
            // Each note-off lands in the block that contains the release sample, at its offset:
            // with blocks of 512 and release 1000, the block starting at 512 gets it at offset
            // 488. When release is at or past total, no note-off is sent.
            if (release >= start && release < start + n)
                midi.addEvent(juce::MidiMessage::noteOff(1, key), release - start);
        }
        // The last block may be shorter; avoidReallocating keeps the buffer, and clearing it makes
        // each block start from silence.
        block.setSize(2, n, false, false, true);
        block.clear();
        processor.processBlock(block, midi);
        std::copy_n(block.getReadPointer(0), n, left.begin() + start);
        std::copy_n(block.getReadPointer(1), n, right.begin() + start);
        if (!stopWhenQuiet)
            continue;
        // Only samples from the release onward are scanned; any sample at or above kQuietPeak on
        // either channel moves quietSince to just past it.
        for (int i = std::max(0, release - start); i < n; ++i)
            if (std::fabs(left[static_cast<size_t>(start + i)]) >= kQuietPeak
                || std::fabs(right[static_cast<size_t>(start + i)]) >= kQuietPeak)
                quietSince = start + i + 1;
        // Once quietStop samples have passed since the last loud sample, the buffers are cut to
        // what was rendered, so the chord render can end well before seconds.
        if (start + n - quietSince >= quietStop)
        {
            left.resize(static_cast<size_t>(start + n));
            right.resize(static_cast<size_t>(start + n));
            return;
        }
    }
}

// Each differing choice or toggle adds 1, and a continuous parameter adds its difference as a
// share of its range: one toggle changed plus one value moved by a quarter of its range gives
// 1.25.
double parameterDistance(const Preset& a, const Preset& b)
{
    double sum = 0.0;
    for (int i = 0; i < qm::kNumParams; ++i)
    {
        const auto& d = qm::paramDefs[i];
        const double x = a.values[static_cast<size_t>(i)], y = b.values[static_cast<size_t>(i)];
        if (d.kind == qm::ParamKind::choice || d.kind == qm::ParamKind::toggle)
            sum += static_cast<int>(x) != static_cast<int>(y) ? 1.0 : 0.0;
        else
            sum += std::fabs(x - y) / static_cast<double>(d.max - d.min);
    }
    return sum;
}

// The tolerance is the larger of an absolute amount and a share of the larger magnitude:
// near(0.10, 0.11, 0.02, 0.2) allows 0.022, so the 0.01 difference passes.
bool near(double a, double b, double absolute, double relative)
{
    return std::fabs(a - b) <= std::max(absolute, relative * std::max(std::fabs(a), std::fabs(b)));
}

// Mean difference of the bands where either spectrum has energy, in dB.
double bandDifference(const std::array<double, kSpectrumBands>& x, const std::array<double, kSpectrumBands>& y)
{
    double difference = 0.0;
    int bands = 0;
    for (size_t band = 0; band < x.size(); ++band)
        if (x[band] > kQuietBandDb || y[band] > kQuietBandDb)
        {
            difference += std::fabs(x[band] - y[band]);
            ++bands;
        }
    // When neither spectrum has a band above -60 dB, the difference is 0.
    return bands > 0 ? difference / bands : 0.0;
}

// The largest spectral difference over the notes and both segments, or a
// negative value when loudness or envelope already tell the sounds apart.
double soundDifference(const PresetCheck& a, const PresetCheck& b)
{
    // Loudness more than 1.5 dB apart already tells the sounds apart, so -1 is returned and no
    // spectrum is compared.
    if (!near(a.loudnessDb, b.loudnessDb, kSameLoudnessDb, 0.0))
        return -1.0;
    double largest = 0.0;
    for (size_t k = 0; k < a.notes.size(); ++k)
    {
        const auto& x = a.notes[k];
        const auto& y = b.notes[k];
        // A note that sounds in one preset but is silent in the other makes the two presets
        // distinct.
        if (x.silent != y.silent)
            return -1.0;
        if (x.silent)
            continue;
        // The attack must agree within 20 ms or 20 %, the time to silence within 100 ms or 20 %,
        // and the level at hold end within 2 dB.
        if (!near(x.attackSeconds, y.attackSeconds, 0.02, 0.2) || !near(x.silenceSeconds, y.silenceSeconds, 0.1, 0.2)
            || !near(x.holdEndDb, y.holdEndDb, 2.0, 0.0))
            return -1.0;
        largest =
            std::max({ largest, bandDifference(x.onsetBandsDb, y.onsetBandsDb), bandDifference(x.bandsDb, y.bandsDb) });
    }
    return largest;
}

} // namespace

void measurePreset(PresetCheck& check)
{
    std::vector<float> left, right;
    double power = 0.0;
    int sounding = 0;
    // peak is the largest peak among the single notes; the chord's own peak is kept in chord.
    check.peak = 0.0f;
    for (size_t k = 0; k < kQaKeys.size(); ++k)
    {
        renderKeys(*check.preset, std::array<int, 1> { kQaKeys[k] }, kQaHoldSeconds, kQaSeconds, false, left, right);
        check.notes[k] = measureNote(left, right, kQaRate, kQaHoldSeconds);
        check.peak = std::max(check.peak, check.notes[k].peak);
        if (!check.notes[k].silent)
        {
            // Loudness is averaged as power over the sounding notes only: notes at -20 and -30 dB
            // give 10 log10((0.01 + 0.001) / 2), about -22.6 dB.
            power += std::pow(10.0, check.notes[k].loudnessDb / 10.0);
            ++sounding;
        }
    }
    check.loudnessDb = sounding > 0 ? 10.0 * std::log10(power / sounding) : -200.0;
    // The chord render stops early once its tail has stayed quiet, so measureChord may get less
    // than the full hold-plus-tail length.
    renderKeys(*check.preset, kChordKeys, kChordHoldSeconds, kChordHoldSeconds + kChordTailSeconds, true, left, right);
    check.chord = measureChord(left, right, kQaRate, kChordHoldSeconds, kTailLimitSeconds);
}

void checkPreset(PresetCheck& check)
{
    const Preset& p = *check.preset;
    const auto& low = check.notes[0];
    const auto& mid = check.notes[1];
    // When every note is silent, "silent" is the only problem and no other check runs.
    if (std::all_of(check.notes.begin(), check.notes.end(), [](const NoteMeasures& m) { return m.silent; }))
    {
        check.problems.push_back("silent");
        return;
    }
    if (check.peak > kClipPeak)
        check.problems.push_back("peaks above 0.99");
    char text[120];
    if (check.chord.peak > kChordPeakLimit)
    {
        std::snprintf(text, sizeof(text), "chord peaks at %.3f (%.1f dBFS), above -1 dBFS",
                      static_cast<double>(check.chord.peak), 20.0 * std::log10(check.chord.peak));
        check.problems.push_back(text);
    }
    if (check.chord.tailDbfs > kTailFloorDbfs)
    {
        std::snprintf(text, sizeof(text), "tail at %.1f dBFS %.0f s after the chord's release, above %.0f dBFS",
                      check.chord.tailDbfs, kTailLimitSeconds, kTailFloorDbfs);
        check.problems.push_back(text);
    }
    // Bass fails when the first QA note is silent or its centroid is 600 Hz or more.
    if (isCategory(p, { "Bass" }) && (low.silent || low.centroidHz >= kBassCentroidHz))
        check.problems.push_back("Bass not low (C2 centroid " + std::to_string(static_cast<int>(low.centroidHz))
                                 + " Hz)");
    if (isCategory(p, { "Pad", "Strings" }))
    {
        const bool slowRise = mid.attackSeconds >= kSlowAttackSeconds;
        // silenceSeconds minus the hold length is the fade time after the release; a fade of 0.5 s
        // or more counts as long, and so does a note that never reaches silence.
        const bool longFade = !mid.reachesSilence || mid.silenceSeconds - kQaHoldSeconds >= kLongFadeSeconds;
        if (!slowRise && !longFade)
            check.problems.push_back(p.category.toStdString() + " neither slow to rise nor long to fade");
    }
    // Pluck, Bell and Percussion must end the hold more than 6 dB down, and Organ must not fall
    // below -6 dB by then; silent notes skip both checks.
    if (isCategory(p, { "Pluck", "Bell", "Percussion" }) && !mid.silent && mid.holdEndDb > kDecayDb)
        check.problems.push_back(p.category.toStdString() + " not decaying");
    if (isCategory(p, { "Organ" }) && !mid.silent && mid.holdEndDb < kDecayDb)
        check.problems.push_back("Organ not holding");
    // An arpon value below 0.5 counts as the arpeggiator being off.
    if (isCategory(p, { "Arp" }) && p.values[qm::param::arpon] < 0.5f)
        check.problems.push_back("Arp without the arpeggiator");
}

// The vector is sorted as a copy; with no values the result is -200, and with an even count it is
// the mean of the two middle values, so {1, 3, 5, 7} gives 4.
double median(std::vector<double> values)
{
    if (values.empty())
        return -200.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

LoudnessSpread checkLoudness(const std::vector<PresetCheck*>& checks)
{
    LoudnessSpread spread;
    std::vector<double> levels;
    // -200 marks a chord with no measured loudness; such chords are left out of the median, the
    // count and the window check.
    for (const auto* c : checks)
        if (c->chord.loudnessLufs > -200.0)
            levels.push_back(c->chord.loudnessLufs);
    spread.medianLufs = median(levels);
    spread.measured = static_cast<int>(levels.size());
    for (auto* c : checks)
    {
        if (c->chord.loudnessLufs <= -200.0)
            continue;
        const double off = c->chord.loudnessLufs - spread.medianLufs;
        if (std::fabs(off) <= kLoudnessCoreLu)
            ++spread.withinCore;
        if (std::fabs(off) > kLoudnessWindowLu)
        {
            char text[120];
            std::snprintf(text, sizeof(text), "chord loudness %.1f LUFS, %+.1f LU from the median (limit +-%.0f)",
                          c->chord.loudnessLufs, off, kLoudnessWindowLu);
            c->problems.push_back(text);
        }
    }
    // With 20 measured chords, 19 must lie within 4 LU; with none measured the check holds.
    spread.coreHolds = spread.measured == 0 || spread.withinCore >= kLoudnessCoreShare * spread.measured;
    return spread;
}

// Each preset is compared only with earlier ones, and the first match is reported: near-equal
// parameters take precedence over near-equal sound, and a negative sound difference never matches.
void checkBank(std::vector<PresetCheck>& checks)
{
    for (size_t j = 1; j < checks.size(); ++j)
        for (size_t i = 0; i < j; ++i)
        {
            const auto& earlier = checks[i];
            char text[200];
            const double parameters = parameterDistance(*earlier.preset, *checks[j].preset);
            const double sound = soundDifference(earlier, checks[j]);
            if (parameters < kSameParameters)
                std::snprintf(text, sizeof(text), "parameters nearly equal (%.2f) to %d %s", parameters, earlier.index,
                              earlier.preset->name.toRawUTF8());
            else if (sound >= 0.0 && sound < kSameSpectrumDb)
                std::snprintf(text, sizeof(text), "sound nearly equal (%.1f dB) to %d %s", sound, earlier.index,
                              earlier.preset->name.toRawUTF8());
            else
                continue;
            checks[j].problems.push_back(text);
            // Stops at the first match, so each preset gets at most one such problem.
            break;
        }
}

} // namespace qm::cli
