#include "engine/frame/Arpeggiator.h"

#include "core/Random.h"
#include "params/ParamDefs.h"
#include "params/ParamValues.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr int kHighestRateIndex = 124; // about 35.9 steps per second
constexpr int kMaxExtraOctaves = 3;
constexpr int kHighestKey = 127;
constexpr int kFallbackVelocity = 100;
constexpr double kTwoPowMinus32 = 1.0 / 4294967296.0;

// Quarter notes per step: 1/4, 1/8, 1/8T, 1/16, 1/16T, 1/32, 1/4T, 1/8.
constexpr double kDivisions[] = { 1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 6, 1.0 / 8, 2.0 / 3, 3.0 / 4 };

} // namespace

ArpSettings ArpSettings::fromParams(const float* params)
{
    ArpSettings s;
    s.on = slotIsOn(params[param::arpon]);
    s.mode = static_cast<ArpMode>(slotInt(params[param::arpmode]));
    s.rate = params[param::arprate];
    s.sync = slotIsOn(params[param::arpsync]);
    s.division = slotInt(params[param::arpdiv]);
    s.range = slotInt(params[param::arprange]);
    return s;
}

int arpRateIndex(float rate) { return std::clamp(static_cast<int>(4.0f * rate + 0.5f), 0, kHighestRateIndex); }

double arpQuarterNotesPerStep(int division) { return kDivisions[std::clamp(division, 0, 7)]; }

void Arpeggiator::keyOn(int key, int keyVelocity)
{
    const int32_t* begin = notes.data();
    const int32_t* end = begin + count;
    const bool listed = std::find(begin, end, key) != end;
    if (!listed && count < kArpMaxKeys)
    {
        notes[static_cast<size_t>(count++)] = key;
        if (count == 1)
            restartPattern();
    }
    else if (count == 1)
        restartPattern(); // the only key struck again
    velocity = keyVelocity;
}

void Arpeggiator::keyOff(int key, bool arpOn, ArpVoiceSink& sink)
{
    int32_t* end = notes.data() + count;
    int32_t* found = std::find(notes.data(), end, key);
    if (found != end)
    {
        std::copy(found + 1, end, found);
        --count;
    }
    if (!arpOn)
        return; // the engine releases the key itself

    // Voices this key started before the arpeggiator was switched on would
    // otherwise sound on after the key is up. The sounding arpeggio note is
    // spared: its gate releases every voice on that key soon enough.
    if (key != note)
        sink.releaseNote(key);
    if (count == 0)
        releaseSounding(sink); // the phase keeps its value
}

void Arpeggiator::clear()
{
    count = 0;
    note = kArpNoNote;
}

void Arpeggiator::step(int samples, double tempo, double hostRate, const ArpSettings& settings,
                       const uint32_t* rateTable, ArpVoiceSink& sink)
{
    if (!settings.on)
    {
        if (wasOn)
            releaseSounding(sink);
        wasOn = false;
        return;
    }
    wasOn = true;
    if (count == 0)
        return; // no keys: the phase stands still

    const double increment = settings.sync
        ? tempo / 60.0 * samples / (arpQuarterNotesPerStep(settings.division) * hostRate)
        : rateTable[arpRateIndex(settings.rate)] * static_cast<double>(samples) * kTwoPowMinus32;

    const double old = phase;
    phase = old + increment;
    if (old < 0.5 && phase >= 0.5)
        releaseSounding(sink); // gate: half a step
    if (phase < 1.0)
        return;
    phase -= std::floor(phase);
    releaseSounding(sink); // a step shorter than half a chunk skipped its gate

    const int key = std::clamp(chooseKey(settings), 0, kHighestKey);
    sink.startNote(key, velocity < 1 ? kFallbackVelocity : velocity);
    note = key;
}

void Arpeggiator::restartPattern()
{
    phase = 1.0; // the first note sounds at the next chunk
    index = 0;
    direction = 1;
}

void Arpeggiator::releaseSounding(ArpVoiceSink& sink)
{
    if (note == kArpNoNote)
        return;
    sink.releaseNote(note);
    note = kArpNoNote;
}

// The pattern is the keys (sorted unless As Played), then the same keys an
// octave up, and so on: entry e is keys[e mod count] + 12 * (e / count).
int Arpeggiator::chooseKey(const ArpSettings& settings)
{
    std::array<int32_t, kArpMaxKeys> keys;
    std::copy(notes.data(), notes.data() + count, keys.data());
    if (settings.mode != ArpMode::asPlayed)
        std::sort(keys.data(), keys.data() + count);
    const int entries = count * (std::clamp(settings.range, 0, kMaxExtraOctaves) + 1);
    const auto entry = [&](int e) { return keys[static_cast<size_t>(e % count)] + 12 * (e / count); };

    switch (settings.mode)
    {
        case ArpMode::down: index = (index + entries - 1) % entries; return entry(index);

        case ArpMode::upDown:
        {
            if (entries == 1)
            {
                index = 0;
                return entry(0);
            }
            int t = index + direction;
            if (t >= entries)
            {
                direction = -1;
                t = entries - 2;
            }
            index = t;
            if (t < 0)
            {
                index = 1;
                direction = 1;
                t = 1;
            }
            return entry(std::min(t, entries - 1));
        }

        case ArpMode::random:
            random = Random::advance(random);
            return entry(static_cast<int>(random % static_cast<uint32_t>(entries)));

        default: // Up, As Played
        {
            const int t = index;
            index = (t + 1) % entries;
            return entry(t % entries);
        }
    }
}

} // namespace qm
