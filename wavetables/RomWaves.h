// The stored wave data: key waves, key lists, Piano Sax waves, the extra
// wavetables and the PWM levels. The arrays live in wavetables/data/ and are
// written by tools/wavegen/generate.py; never edit them by hand.
#pragma once

#include <cstdint>

namespace qm {

constexpr int kNumKeyWaves = 372;
constexpr int kKeyWaveBytes = 64; // a half cycle; the other half is point-symmetric
constexpr int kNumKeyWaves22 = 5; // model "2.2" replacements for key waves 241..245
constexpr int kFirstKeyWave22 = 241;
constexpr int kWaveLength = 128;
constexpr int kWavesPerTable = 64;
constexpr int kStoredWaves = 60; // positions 0..59; 60..63 are the fixed waves
constexpr int kNumExtraTables = 32;
constexpr int kKeyListEnd = 255; // position that ends a key list

// Key-wave numbers of the fixed waves 60 (TRI), 61 (PULSE), 62 (SQUARE), 63 (SAW).
constexpr int kFixedWaveKeys[4] = { 246, 103, 100, 104 };

// One entry of a key list: key wave `key` sits at wave position `position`.
struct KeyPair
{
    int16_t position;
    int16_t key;
};

// A set of key lists: list i starts at pairs[starts[i]] and runs up to the
// pair whose position is kKeyListEnd.
struct KeyListSet
{
    const uint16_t* starts;
    int listCount;
    const KeyPair* pairs;
};

extern const uint8_t kKeyWaves[kNumKeyWaves][kKeyWaveBytes];
extern const uint8_t kKeyWaves22[kNumKeyWaves22][kKeyWaveBytes];

extern const KeyListSet kKeyLists20;        // 30 lists, model "2.0"
extern const KeyListSet kKeyLists23;        // 32 lists, models "2.2" and "2.3"
extern const KeyPair kKeyListUpperLegacy[]; // "Upper Waves" with Legacy ROM

extern const uint8_t kPianoSaxWaves[kStoredWaves][kWaveLength];
extern const uint8_t kPianoSaxWaves23[kStoredWaves][kWaveLength];

extern const int8_t kExtraTables[kNumExtraTables][kStoredWaves][kWaveLength];

extern const int16_t kPwmLevels[kWavesPerTable];

} // namespace qm
