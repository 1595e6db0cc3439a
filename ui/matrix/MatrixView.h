// The modulation matrix: the source-to-destination amounts as a grid that
// shows and edits them. Click toggles 0 / 100, a vertical drag sets the
// amount (Shift: fine), a double-click sets 0.
#pragma once

#include "ui/matrix/MatrixGrid.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class MatrixView : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit MatrixView(QuenmoraProcessor& processor);
    ~MatrixView() override;

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

    // Repaints only when something it shows changed since the last call;
    // true when it did.
    bool refresh();

    MatrixCell cellAt(int x, int y) const;
    int getActiveCell() const { return activeCell; }

private:
    juce::RangedAudioParameter* parameter(int row) const;

    QuenmoraProcessor* processor;
    int activeCell = -1;
    float startValue = 0.0f;
    int startY = 0;
    bool moved = false;
    std::array<float, kMatrixRows * kMatrixColumns> shownValues {}; // amounts at the last refresh
    bool shownValid = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MatrixView)
};

} // namespace qm::ui
