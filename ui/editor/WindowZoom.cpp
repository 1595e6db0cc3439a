/*
 * Converts between zoom factors, window sizes and the stored percent, and works out how far the
 * zoom may go on a screen. Each conversion clamps the zoom to 0.5..2.5, so a window is always the
 * canvas scaled and rounded to whole pixels. The usable screen area comes from the desktop unless
 * a process-wide override is set.
 */
#include "ui/editor/WindowZoom.h"

namespace qm::ui {

namespace {
constexpr float kPercent = 100.0f;

// A function-local static holds the override for the whole process; when empty, the desktop is
// asked.
std::optional<juce::Rectangle<int>>& areaOverride()
{
    static std::optional<juce::Rectangle<int>> area;
    return area;
}
} // namespace

WindowSize windowSizeForZoom(float zoom)
{
    WindowSize size;
    float height = 0.0f;
    // NaN fails every comparison, so the negated test sends it to the smallest zoom.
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

float zoomLimitForArea(juce::Rectangle<int> usable)
{
    if (usable.isEmpty())
        return kZoomMax;
    // Example: a 1920 x 1040 area gives (1920 - 16) / 1280 ≈ 1.49 and (1040 - 48) / 840 ≈ 1.18;
    // the smaller value, 1.18, is the limit.
    const float byWidth = static_cast<float>(usable.getWidth() - kWindowFrameWidth) / static_cast<float>(kCanvasWidth);
    const float byHeight =
        static_cast<float>(usable.getHeight() - kWindowFrameHeight) / static_cast<float>(kCanvasHeight);
    return juce::jlimit(kZoomMin, kZoomMax, std::min(byWidth, byHeight));
}

juce::Rectangle<int> usableScreenArea(const juce::Component& component)
{
    if (areaOverride())
        return *areaOverride();
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display =
        component.isShowing() ? displays.getDisplayForRect(component.getScreenBounds()) : displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

void overrideUsableScreenArea(std::optional<juce::Rectangle<int>> area) { areaOverride() = area; }

} // namespace qm::ui
