/*
 * Base for the full-window pages: panel stays empty until a subclass calls centrePanel, normally
 * from its layoutPanel, which resized calls after placing the close button. paint dims the whole
 * overlay and then draws the panel's shadow, gradient, outline and title. The close button, Escape
 * and a click outside the panel all hide the page with setVisible(false).
 */
#include "ui/overlays/Overlay.h"

#include "ui/look/Palette.h"

namespace qm::ui {

namespace {
const juce::Colour kDimming { 0xb0020814 };
const juce::Colour kShadow { 0x60000000 };
const juce::Colour kPanelTop { 0xff13305e };
const juce::Colour kPanelBottom { 0xff081833 };
constexpr float kCorner = 10.0f;
constexpr float kShadowX = 4.0f;
constexpr float kShadowY = 6.0f;
constexpr float kOutlineWidth = 1.2f;
constexpr float kTitleFont = 16.0f;
constexpr int kTitleLeft = 16;
constexpr int kTitleTop = 8;
constexpr int kTitleRightReserve = 60;
constexpr int kTitleHeight = 24;
} // namespace

Overlay::Overlay(const juce::String& pageTitle) : title(pageTitle)
{
    // Closing only hides the page; it stays a child and can be opened again.
    closeButton.onClick = [this] { setVisible(false); };
    addAndMakeVisible(closeButton);
    setWantsKeyboardFocus(true);
}

void Overlay::open()
{
    setVisible(true);
    // toFront(false) raises the page without focusing it; takeFocus does that, and subclasses may
    // override it.
    toFront(false);
    takeFocus();
}

bool Overlay::keyPressed(const juce::KeyPress& key)
{
    // Other keys return false so they travel on to other handlers.
    if (key != juce::KeyPress::escapeKey)
        return false;
    setVisible(false);
    return true;
}

void Overlay::mouseDown(const juce::MouseEvent& e)
{
    // Clicks inside the panel that hit no child land here too and are ignored.
    if (!panel.contains(e.getPosition()))
        setVisible(false);
}

void Overlay::placeCloseButton()
{
    closeButton.setBounds(panel.getRight() - kCloseFromRight, panel.getY() + kCloseFromTop, kCloseWidth, kCloseHeight);
}

void Overlay::resized()
{
    // Placing the button first keeps it in place for pages that do not override layoutPanel;
    // centrePanel places it again for the new panel.
    placeCloseButton();
    layoutPanel();
}

juce::Rectangle<int> Overlay::centrePanel(int width, int height)
{
    panel = getLocalBounds().withSizeKeepingCentre(width, height);
    placeCloseButton();
    return panel;
}

void Overlay::paint(juce::Graphics& g)
{
    g.fillAll(kDimming);
    // Before any panel is set, only the dimming is drawn.
    if (panel.isEmpty())
        return;
    const auto p = panel.toFloat();
    g.setColour(kShadow);
    g.fillRoundedRectangle(p.translated(kShadowX, kShadowY), kCorner);
    g.setGradientFill(juce::ColourGradient(kPanelTop, 0.0f, p.getY(), kPanelBottom, 0.0f, p.getBottom(), false));
    g.fillRoundedRectangle(p, kCorner);
    g.setColour(Palette::accent);
    // The outline is inset by half a pixel so that the stroke lies inside the panel.
    g.drawRoundedRectangle(p.getX() + 0.5f, p.getY() + 0.5f, p.getWidth() - 1.0f, p.getHeight() - 1.0f, kCorner,
                           kOutlineWidth);
    g.setFont(boldFont(kTitleFont));
    // The title's width leaves 60 px on the right, clear of the close button, whose left edge is
    // 34 px from the panel's right edge.
    g.drawText(title, panel.getX() + kTitleLeft, panel.getY() + kTitleTop,
               std::max(0, panel.getWidth() - kTitleRightReserve), kTitleHeight, juce::Justification::centredLeft,
               true);
}

} // namespace qm::ui
