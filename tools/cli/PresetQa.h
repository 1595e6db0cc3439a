// The factory presets' quality check: every preset is rendered through the
// processor (C2, C4 and C6 at velocity 100, each note held for 2 s and
// followed by 1.5 s of its release, each alone; then the chord C3 G3 C4 E4
// at velocity 100 in the preset's own voice mode, held for 2 s and followed
// by 4.25 s of its release) and measured. A preset fails when
// - it is silent on all three notes (nothing above -80 dBFS),
// - it peaks above 0.99 on any note, or the chord peaks above -1 dBFS,
// - the chord's tail is still at -80 dBFS or above 4 s after its release
//   (the tail the plug-in declares to hosts),
// - the held chord's loudness (K-weighted, gated, LUFS) is more than 6 LU
//   from the median of all presets checked; and the check as a whole fails
//   when fewer than 95 % of them lie within 4 LU of it,
// - it contradicts its category:
//     Bass: the C2 note's spectral centroid is below 600 Hz (the energy sits low);
//     Pad, Strings: slow to rise (C4 reaches -3 dB after 60 ms or later) or
//       long to fade (C4 still sounds 0.5 s after the key went up);
//     Pluck, Bell, Percussion: the C4 note decays while the key is held (its
//       last 500 ms are at least 6 dB below its loudest 500 ms);
//     Organ: the C4 note holds (its last 500 ms within 6 dB of its loudest);
//     Arp: the arpeggiator is on;
// - it nearly duplicates an earlier preset of its bank: parameter vectors
//   almost equal (sum of range-relative differences below 0.25, a changed
//   switch or choice counting 1) or rendered sounds almost equal (the
//   third-octave spectra of all three notes, at the onset and while held,
//   within 1.5 dB on average, and the same loudness, attack and decay within
//   small margins).
#pragma once

#include "library/Preset.h"
#include "tools/cli/AudioMeasures.h"
#include "tools/cli/ChordMeasures.h"

#include <array>
#include <string>
#include <vector>

namespace qm::cli {

constexpr std::array<int, 3> kQaKeys { 36, 60, 84 };
constexpr int kQaVelocity = 100;
constexpr double kQaHoldSeconds = 2.0;
constexpr double kQaSeconds = 3.5;
constexpr double kQaRate = 44100.0;
constexpr std::array<int, 4> kChordKeys { 48, 55, 60, 64 };
constexpr double kChordHoldSeconds = 2.0;
constexpr double kTailLimitSeconds = 4.0;                      // the tail the plug-in declares to hosts
constexpr double kChordTailSeconds = kTailLimitSeconds + 0.25; // rendered after the release

struct PresetCheck
{
    int bank = 0;
    int index = 0;
    const Preset* preset = nullptr;
    std::array<NoteMeasures, 3> notes {};
    float peak = 0.0f;
    double loudnessDb = -200.0;
    ChordMeasures chord;
    std::vector<std::string> problems;
};

// Renders and measures the three notes of a preset.
void measurePreset(PresetCheck& check);

// Applies the rules that concern one preset alone.
void checkPreset(PresetCheck& check);

// Applies the rule that compares the presets of one bank: near-duplicates;
// `checks` holds the bank's presets in order.
void checkBank(std::vector<PresetCheck>& checks);

// The median of some values; -200 when there are none.
double median(std::vector<double> values);

struct LoudnessSpread
{
    double medianLufs = -200.0;
    int measured = 0;   // presets with a chord loud enough to measure
    int withinCore = 0; // of them, within the core window of the median
    bool coreHolds = true;
};

// Applies the loudness rule across all checked presets (the whole factory
// library, or the one bank asked for): every chord within the window of
// their median loudness, and 95 % of them within the core window.
LoudnessSpread checkLoudness(const std::vector<PresetCheck*>& checks);

} // namespace qm::cli
