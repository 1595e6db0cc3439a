// The page on which the user draws the four key waves of the user wavetable
// with the mouse and shapes them. Changes reach the processor and the engine
// on mouse release, after each operation, on a 15 Hz timer while the page is
// shown and when it is hidden.
#pragma once

#include "ui/draw/KeyWaveEditing.h"
#include "ui/overlays/Overlay.h"
#include "wavetables/WaveInterpolation.h"

#include <array>
#include <memory>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class DrawOverlay : public Overlay, private juce::Timer
{
public:
    explicit DrawOverlay(QuenmoraProcessor& processor);
    ~DrawOverlay() override;

    void layoutPanel() override;
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void visibilityChanged() override;

    // The edit buffer becomes the processor's user wavetable.
    void copyFromProcessor();
    // Hands the edit buffer to the processor and the engine.
    void commit();
    // Commits when there are changes not yet handed on (the timer's work).
    void commitPending();

    void selectKey(int k);
    void apply(WaveOperation operation);
    void copyCurrentWave();
    void useUserTable();

    int getSelectedKey() const { return selectedKey; }
    bool isDirty() const { return dirty; }
    const qm::UserWave& getKeys() const { return keys; }
    int8_t* key(int k) { return keys.data() + kKeySamples * k; }
    juce::Rectangle<int> getArea() const { return area; }
    juce::TextButton& getKeyButton(int k) { return *keyButtons[static_cast<size_t>(k)]; }
    juce::TextButton* findButton(const juce::String& text);

    static constexpr int kTimerHz = 15;
    // Room beside a button's text: the framework's text indent on both sides
    // and a little air.
    static constexpr int kButtonTextRoom = 24;

private:
    void timerCallback() override;
    void addOperation(const char* text, WaveOperation operation);
    int buttonWidthForText(juce::TextButton& button) const;

    QuenmoraProcessor& processor;
    qm::UserWave keys {};
    int selectedKey = 0;
    bool dirty = false;
    int lastX = 0;
    int lastY = 0;
    juce::Rectangle<int> area;
    std::array<std::unique_ptr<juce::TextButton>, kUserKeys> keyButtons;
    std::vector<std::unique_ptr<juce::TextButton>> operationButtons; // in layout order

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DrawOverlay)
};

} // namespace qm::ui
