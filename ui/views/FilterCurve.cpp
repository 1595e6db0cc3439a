/*
 * Maps the filter display's axes and builds its response path and caption. Frequencies spread
 * logarithmically over three decades from 20 Hz, and levels are clamped to the range +24 to -48
 * dB. responsePath asks the engine's filterResponse for the level in dB at each shared frequency
 * and joins the results left to right. The caption uses the same capped corner frequency as the
 * response.
 */
#include "ui/views/FilterCurve.h"

#include "engine/voice/CutoffScale.h"
#include "engine/voice/Filter.h"

#include <cmath>

namespace qm::ui {

namespace {

constexpr double kLowestHz = 20.0;
constexpr double kDecades = 1000.0; // 20 Hz .. 20 kHz
constexpr double kTopDb = 24.0;
constexpr double kBottomDb = -48.0;
constexpr float kPlotInsetY = 6.0f;
// The response never puts the corner above this share of the rate.
constexpr double kHighestCornerOfRate = 0.45;
constexpr double kKilo = 1000.0;
constexpr double kWholeHertzFrom = 100.0; // below, a tenth of a hertz is still a visible share

// The two filter characters: model "2.0", and models "2.2" and "2.3".
const char* const kEarlyCharacter = "TYPE A ";
const char* const kLateCharacter = "TYPE B ";

} // namespace

const std::array<double, kResponsePoints>& responseFrequencies()
{
    // The table is built once, on the first call, and shared afterwards; index 0 gives 20 Hz and
    // index 119 gives 20 kHz.
    static const std::array<double, kResponsePoints> frequencies = [] {
        std::array<double, kResponsePoints> f {};
        for (int i = 0; i < kResponsePoints; ++i)
            f[static_cast<size_t>(i)] = kLowestHz * std::pow(kDecades, static_cast<double>(i) / (kResponsePoints - 1));
        return f;
    }();
    return frequencies;
}

float decibelsToY(double decibels, juce::Rectangle<int> bounds)
{
    // Levels out of range pin to the top or bottom edge. For example, with a height of 100 the
    // plot spans 88 px, and 0 dB lands 6 + (1 - 48/72) * 88 ≈ 35.3 px below the top.
    const double r = std::clamp(decibels, kBottomDb, kTopDb);
    const double height = bounds.getHeight() - 2.0 * kPlotInsetY;
    return static_cast<float>(bounds.getY() + kPlotInsetY + (1.0 - (r - kBottomDb) / (kTopDb - kBottomDb)) * height);
}

float frequencyToX(double hz, juce::Rectangle<int> bounds)
{
    // The position is logarithmic over three decades, so 200 Hz lands one third of the way across;
    // there is no clamp, so frequencies outside the range fall outside the bounds.
    return static_cast<float>(bounds.getX() + std::log(hz / kLowestHz) / std::log(kDecades) * bounds.getWidth());
}

// At kResponseRate the cap is 0.45 * 44100 = 19845 Hz.
double cutoffCornerHz(double cutoff) { return std::min(kHighestCornerOfRate * kResponseRate, qm::cutoffHz(cutoff)); }

juce::String cutoffText(float cutoff)
{
    const double hz = cutoffCornerHz(cutoff);
    // Examples: 9700 Hz prints as "9.70 kHz", 270.4 Hz as "270 Hz" and 55.24 Hz as "55.2 Hz".
    if (hz >= kKilo)
        return juce::String(hz / kKilo, 2) + " kHz";
    if (hz < kWholeHertzFrom)
        return juce::String(hz, 1) + " Hz";
    return juce::String(juce::roundToInt(hz)) + " Hz";
}

juce::String filterCaption(bool analog, int model, int slope, float cutoff)
{
    // Model 0 names the early character and any other model the late one; slope 0 shows 24dB and
    // any other slope shows 12dB.
    return juce::String(analog ? "ANALOG " : "DIGITAL ") + (model != 0 ? kLateCharacter : kEarlyCharacter)
        + (slope != 0 ? "12dB" : "24dB") + "   " + cutoffText(cutoff);
}

juce::Path responsePath(int model, bool analog, int slope, double cutoff, double emphasis, juce::Rectangle<int> bounds)
{
    const auto& frequencies = responseFrequencies();
    std::array<double, kResponsePoints> decibels {};
    // The response is computed at kResponseRate whatever rate the host runs at.
    qm::filterResponse(model, analog, slope, cutoff, emphasis, kResponseRate, frequencies.data(), kResponsePoints,
                       decibels.data());
    juce::Path p;
    p.preallocateSpace(3 * kResponsePoints);
    for (int i = 0; i < kResponsePoints; ++i)
    {
        // Points are spaced evenly by index, which matches frequencyToX because the frequencies
        // are evenly spaced on a log scale.
        const juce::Point<float> point(static_cast<float>(bounds.getX())
                                           + static_cast<float>(i) * static_cast<float>(bounds.getWidth())
                                               / (kResponsePoints - 1),
                                       decibelsToY(decibels[static_cast<size_t>(i)], bounds));
        if (i == 0)
            p.startNewSubPath(point);
        else
            p.lineTo(point);
    }
    return p;
}

} // namespace qm::ui
