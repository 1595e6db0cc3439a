/*
 * Builds, for each of the keys, how many cents it lies from its twelve-equal pitch, plus whether
 * it sounds and whether Master Tune moves it. make fills these three members from a scale and an
 * optional map. frequencyHz and keyTuning only read them, so a Tuning never changes after make
 * returns it.
 */
#include "library/Tuning.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr double kCentsPerSemitone = 100.0;
constexpr double kCentsPerOctave = 1200.0;
constexpr double kConcertA = 440.0;
constexpr int kConcertAKey = 69;
// Far beyond what can sound, small enough that nothing added to it overflows.
constexpr int32_t kLargestOffset = 1 << 20;

} // namespace

Tuning::Tuning() { mapped.fill(true); }

std::optional<Tuning> Tuning::make(const ScalaScale* scale, const KeyboardMap* map, std::string& problem)
{
    const ScalaScale equal = ScalaScale::twelveEqual();
    const ScalaScale& s = scale != nullptr ? *scale : equal;
    Tuning tuning;
    if (map == nullptr)
    {
        for (int key = 0; key < kKeys; ++key)
        {
            const int steps = key - kMiddleKey;
            // The offset is the scale's pitch minus the equal pitch for the same number of steps
            // from key 60. With a scale whose degree n lies at n*100 cents, every offset is 0.
            tuning.offsets[static_cast<size_t>(key)] = s.degreeCents(steps) - steps * kCentsPerSemitone;
        }
        return tuning;
    }

    // Only a map that passes this check reaches the lines below, which dereference the reference
    // key's degree without testing it.
    problem = map->problemWithScale(s.size());
    if (!problem.empty())
        return std::nullopt;
    tuning.relative = false;
    const double referenceCents = s.degreeCents(*map->degreeOf(map->referenceKey(), s.size()));
    // This is the reference frequency in cents from 440 Hz. For 261.63 Hz, 1200*log2(261.63/440)
    // is about -900.
    const double referenceFromA = kCentsPerOctave * std::log2(map->referenceHz() / kConcertA);
    for (int key = 0; key < kKeys; ++key)
    {
        const auto degree = map->degreeOf(key, s.size());
        tuning.mapped[static_cast<size_t>(key)] = degree.has_value();
        if (!degree.has_value())
            continue;
        const double fromA = referenceFromA + s.degreeCents(*degree) - referenceCents;
        // Subtracting the equal position leaves the offset. With reference key 60 at 261.63 Hz on
        // degree 0, fromA is about -900 and (60-69)*100 is -900, so the offset is about 0.
        tuning.offsets[static_cast<size_t>(key)] = fromA - (key - kConcertAKey) * kCentsPerSemitone;
    }
    return tuning;
}

double Tuning::frequencyHz(int key, double masterTune) const
{
    // Mapped tunings ignore masterTune. For example, an unmapped key 69 with offset 0 at Master
    // Tune 442 plays 442 Hz.
    const double a = relative ? masterTune : kConcertA;
    const double cents = (key - kConcertAKey) * kCentsPerSemitone + centsFromEqual(key);
    return a * std::exp2(cents / kCentsPerOctave);
}

KeyTuning Tuning::keyTuning() const
{
    KeyTuning table;
    for (size_t key = 0; key < static_cast<size_t>(kKeys); ++key)
    {
        // Converts cents to 1/256 semitone. For example, 50 cents becomes 128 units; the clamp
        // keeps extreme scale values within int32.
        const double units = std::round(offsets[key] * kPitchUnitsPerSemitone / kCentsPerSemitone);
        table.offsets[key] = static_cast<int32_t>(
            std::clamp(units, -static_cast<double>(kLargestOffset), static_cast<double>(kLargestOffset)));
        table.sounds[key] = mapped[key];
    }
    table.followsMasterTune = relative;
    return table;
}

} // namespace qm
