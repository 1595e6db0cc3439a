// Editing one key wave of the user wavetable (128 signed 8-bit samples): the
// mouse-to-sample mapping of the drawing area, straight strokes between two
// mouse positions and the shaping operations.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace qm::ui {

constexpr int kKeySamples = 128;
constexpr int kUserKeys = 4;
constexpr int kKeyPositions[kUserKeys] = { 0, 21, 42, 63 };

// Share of the area's height that a full-scale sample reaches above or below the centre.
constexpr double kDrawScale = 0.46;
constexpr int kSampleMax = 127;

// Sample value for a mouse y in the drawing area, -127..127.
int sampleValueAt(double y, juce::Rectangle<int> area);
// Sample index for a mouse x in the drawing area, 0..127.
int sampleIndexAt(double x, juce::Rectangle<int> area);

// Writes a straight line from sample (ja, va) to (jb, vb) into the key.
void drawKeyLine(int8_t* key, int ja, int va, int jb, int vb);

enum class WaveOperation
{
    sine,
    saw,
    square,
    invert,
    smooth,
    normalize,
    mirrorHalf
};

void applyWaveOperation(WaveOperation operation, int8_t* key);

// A sample of a computed wave (engine scale, 16 bits) as a key sample.
int8_t keySampleFromWave(int32_t sample);

} // namespace qm::ui
