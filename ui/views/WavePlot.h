// Geometry and drawing of the stacked plot of a wave set's 64 raw waves:
// wave 0 at the front left, wave 63 at the back right.
#pragma once

#include "wavetables/WaveSet.h"

#include <juce_graphics/juce_graphics.h>

namespace qm::ui {

constexpr int kPlotWaves = 64;
constexpr int kLastWave = kPlotWaves - 1;

struct WavePlotGeometry
{
    float left = 0.0f;      // x of wave 0's first point
    float plotWidth = 0.0f; // width of one wave's plot
    float dx = 0.0f;        // x step from one wave to the next
    float base = 0.0f;      // base line of wave 0
    float amplitude = 0.0f; // half height of one wave's plot
    float dy = 0.0f;        // y step from one wave to the next

    static WavePlotGeometry forBounds(juce::Rectangle<int> bounds);
    float waveX(int wave) const { return left + static_cast<float>(wave) * dx; }
    float waveY(int wave) const { return base - amplitude - static_cast<float>(wave) * dy; }
};

// The wave whose plot is centred nearest to x in a view of this width.
int waveAtX(float x, float width);

// Largest magnitude over all raw samples of the set, at least 1.
int rawPeak(const qm::WaveSet& set);

// Path through every second sample of wave i, scaled by k units per sample.
juce::Path wavePath(const qm::WaveSet& set, int wave, const WavePlotGeometry& geometry, float k);

// Colour and width of wave i, given the chosen wave, the sub wave (-1 when
// the sub oscillator is off), the live wave and the hovered wave (-1: none).
struct WaveStroke
{
    juce::Colour colour;
    float width = 1.0f;
};
WaveStroke waveStroke(int wave, int osc, int sub, int live, int hover);

} // namespace qm::ui
