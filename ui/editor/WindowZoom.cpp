#include "ui/editor/WindowZoom.h"

#include <juce_core/juce_core.h>

namespace qmui {

namespace {
constexpr float kPercent = 100.0f;
}

WindowSize windowSizeForZoom(float zoom)
{
    WindowSize size;
    float height = 0.0f;
    if (!(zoom >= kZoomMin)) // also NaN
    {
        size.zoom = kZoomMin;
        height = kZoomMin * kCanvasHeight;
    }
    else if (zoom > kZoomMax)
    {
        size.zoom = kZoomMax;
        height = kZoomMax * kCanvasHeight;
    }
    else
    {
        size.zoom = zoom;
        height = zoom * kCanvasHeight;
    }
    size.width = juce::roundToInt(size.zoom * kCanvasWidth);
    size.height = juce::roundToInt(height);
    return size;
}

WindowSize windowSizeForSetting(int percent) { return windowSizeForZoom(static_cast<float>(percent) / kPercent); }

float zoomForWidth(int width)
{
    return juce::jlimit(kZoomMin, kZoomMax, static_cast<float>(width) / static_cast<float>(kCanvasWidth));
}

int zoomPercent(float zoom) { return juce::roundToInt(zoom * kPercent); }

} // namespace qmui
