// Notes to voices: the 64-voice pool with the keyboard's state (held keys,
// sustain pedal, last note), the voice budget of each keyboard mode, voice
// choice and stealing, glide, legato, stereo positions, note-off and the
// pedal. It reads the engine's parameter slots and rate tables; the engine
// decides whether keys go here directly or through the arpeggiator.
#pragma once

#include "engine/frame/KeyTuning.h"
#include "engine/voice/RateTables.h"
#include "engine/voice/Voice.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm {

class VoiceAllocator
{
public:
    static constexpr int kMaxHeldKeys = 128;

    VoiceAllocator(const float* params, const RateTables& tables);

    std::array<Voice, kMaxVoices>& voices() { return pool; }
    const std::array<Voice, kMaxVoices>& voices() const { return pool; }

    // The keyboard's keys, in the order pressed; a key pressed again moves to
    // the end. Keys beyond the 128th still play but are not recorded.
    void pressKey(int key);
    void releaseKey(int key);
    bool isHeld(int key) const;
    int heldKeyCount() const { return heldCount; }
    int heldKey(int index) const { return heldKeys[static_cast<size_t>(index)]; }

    // Starts the voices of a note by the keyboard mode, stealing when the
    // budget is full. True when no voice was held before (the note starts
    // from silence, which restarts a key-synced LFO). An unmapped key starts
    // nothing and gives false.
    bool startNote(int key, int velocity);
    void releaseNote(int key);

    void setSustain(bool down);
    void allNotesOff(bool hard); // also forgets the held keys

    // A key the arpeggiator took: glides start from it.
    void setLastNote(int key) { lastNote = key; }
    int getLastNote() const { return lastNote; }

    // The pitches keys play (null: twelve equal); unmapped keys start no
    // voice. Audio thread; the table stays alive while it is set.
    void setKeyTuning(const KeyTuning* table) { tuning = table; }
    const KeyTuning* keyTuning() const { return tuning; }

    // Voices the keyboard mode may use (1..64), from voice 0 up.
    int voiceBudget() const;

private:
    int pickVoice() const;
    int32_t semitoneOffset(int slot) const; // 1/256 semitone of semi1..semi8
    int32_t glideStepTo(int32_t from, int32_t to, int glide) const;
    void startVoice(int key, int velocity, int groupIndex, int groupSize, int32_t offset, bool legato);
    void releaseHeldVoices();
    bool removeHeldKey(int key);

    bool isOn(int slot) const { return params[slot] >= 0.5f; }
    int intParam(int slot) const { return static_cast<int>(params[slot]); }

    const float* params;
    const RateTables& tables;
    const KeyTuning* tuning = nullptr;

    std::array<Voice, kMaxVoices> pool {};
    int32_t panCounter = 0;
    uint32_t voiceSerial = 0;
    std::array<int32_t, kMaxHeldKeys> heldKeys {}; // in the order pressed
    int heldCount = 0;
    int32_t lastNote = -1;        // key of the latest note start
    int32_t lastPitch = 60 * 256; // of middle C until a note has played
    int32_t semiKeyIndex = 0;     // next semitone slot of "Poly" with Semi>Key
    bool sustainDown = false;
};

} // namespace qm
