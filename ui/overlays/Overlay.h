// A full-window page over the editor: dims what lies below, draws a rounded
// panel with a title and a close button, and hides itself when the user
// clicks outside the panel or presses Escape.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm::ui {

class Overlay : public juce::Component
{
public:
    explicit Overlay(const juce::String& title);

    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // Sets the panel and places the children. Every page has its own.
    virtual void layoutPanel() {}

    // Shows the page above its siblings and takes the keyboard focus, so that
    // Escape reaches it (a page may hand the focus on to one of its children).
    void open();
    virtual void takeFocus() { grabKeyboardFocus(); }

    juce::Rectangle<int> getPanel() const { return panel; }
    const juce::String& getPageTitle() const { return title; }
    juce::TextButton& getCloseButton() { return closeButton; }

    // Distance of the close button from the panel's right and top edges.
    static constexpr int kCloseFromRight = 34;
    static constexpr int kCloseFromTop = 8;
    static constexpr int kCloseWidth = 26;
    static constexpr int kCloseHeight = 22;

protected:
    // A panel of this size centred in the overlay, made the panel, with the
    // close button moved to its top-right corner.
    juce::Rectangle<int> centrePanel(int width, int height);

private:
    void placeCloseButton();

    juce::Rectangle<int> panel;
    juce::String title;
    juce::TextButton closeButton { "X" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Overlay)
};

} // namespace qm::ui
