// The arpeggiator: collects the keys held while it is on and plays one of them
// at a time, in the chosen order over one to four octaves, at a free rate or a
// division of the host tempo, each note gated at half a step. It knows nothing
// of voices: notes go out through an ArpVoiceSink (the engine's allocation).
#pragma once

#include "params/ParamValues.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm {

constexpr int kArpMaxKeys = 128;
constexpr int kArpNoNote = -1;

// Receives the arpeggiator's note starts and releases.
class ArpVoiceSink
{
public:
    virtual void startNote(int key, int velocity) = 0;
    virtual void releaseNote(int key) = 0;

protected:
    ~ArpVoiceSink() = default;
};

// The arpeggiator's parameter slots, read once per chunk.
struct ArpSettings
{
    bool on = false;
    ArpMode mode = ArpMode::up;
    float rate = 16.0f; // 0..31, free-running step rate
    bool sync = false;
    int division = 3; // 1/4, 1/8, 1/8T, 1/16, 1/16T, 1/32, 1/4T, 1/8.
    int range = 0;    // extra octaves, 0..3

    static ArpSettings fromParams(const float* params);
};

// Steps per second of the free rate, as an index into the 129-entry rate table.
int arpRateIndex(float rate);

// Quarter notes per step of a synced division (limited to the eight divisions).
double arpQuarterNotesPerStep(int division);

class Arpeggiator
{
public:
    // A key pressed while the arpeggiator is on.
    void keyOn(int key, int velocity);

    // A key released, whatever the state of the arpeggiator.
    void keyOff(int key, bool arpOn, ArpVoiceSink& sink);

    // All notes off: forgets the keys and the sounding note (the caller
    // silences the voices itself).
    void clear();

    // One control chunk. rateTable is the 129-entry free-rate table of
    // phase increments per sample (2^32 = one step).
    void step(int samples, double tempo, double hostRate, const ArpSettings& settings, const uint32_t* rateTable,
              ArpVoiceSink& sink);

    int keyCount() const { return count; }
    int key(int i) const { return notes[static_cast<std::size_t>(i)]; }
    int soundingNote() const { return note; }
    double getPhase() const { return phase; }
    int32_t getIndex() const { return index; }
    int32_t getDirection() const { return direction; }
    int32_t getVelocity() const { return velocity; }
    bool getWasOn() const { return wasOn; }

private:
    void restartPattern();
    void releaseSounding(ArpVoiceSink& sink);
    int chooseKey(const ArpSettings& settings);

    std::array<int32_t, kArpMaxKeys> notes {}; // in the order pressed, no duplicates
    int count = 0;
    double phase = 0.0;        // position in the current step; the step ends at 1.0
    int32_t index = 0;         // position in the pattern
    int32_t direction = 1;     // Up/Down: +1 or -1
    uint32_t random = 777;     // Random mode's generator
    int32_t note = kArpNoNote; // key now sounding
    int32_t velocity = 0;      // of the latest key pressed
    bool wasOn = false;        // ran in the previous chunk
};

} // namespace qm
