// The editor's window size for a zoom factor, and the zoom of a window width.
// The canvas is 1280 x 840 base units at zoom 1.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace qm::ui {

constexpr int kCanvasWidth = 1280;
constexpr int kCanvasHeight = 840;
constexpr float kCanvasAspect = static_cast<float>(kCanvasWidth) / static_cast<float>(kCanvasHeight);

constexpr float kZoomMin = 0.5f;
constexpr float kZoomMax = 2.5f;

// A resize changes the stored zoom only when the scale moves by more than this.
constexpr float kZoomTolerance = 0.004f;

struct WindowSize
{
    float zoom = 1.0f;
    int width = kCanvasWidth;
    int height = kCanvasHeight;
};

// The zoom clamped to 0.5..2.5 and the window of that zoom.
WindowSize windowSizeForZoom(float zoom);

// The stored setting "uiZoom" (percent) read as a window.
WindowSize windowSizeForSetting(int percent);

// Scale of the canvas in a window of this width, clamped to 0.5..2.5.
float zoomForWidth(int width);

// The setting "uiZoom" written for a zoom.
int zoomPercent(float zoom);

// Room a window's title bar and frame take beyond the editor itself.
constexpr int kWindowFrameWidth = 16;
constexpr int kWindowFrameHeight = 48;

// The largest zoom whose window, frame included, fits into this usable screen
// area; never below the smallest zoom, and the largest zoom when the area is
// empty (no display to fit).
float zoomLimitForArea(juce::Rectangle<int> usable);

// The usable area (without task bars) of the display the component is on, or
// of the main display while it is not on screen; empty without a display.
juce::Rectangle<int> usableScreenArea(const juce::Component& component);

// Makes usableScreenArea() answer this area instead of asking the desktop, so
// tests do not depend on the screen they run on; nullopt asks again.
void overrideUsableScreenArea(std::optional<juce::Rectangle<int>> area);

} // namespace qm::ui
