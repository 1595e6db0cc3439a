// The options page: interface size, MIDI channel, velocity curve, tooltips,
// MPE, the user folder and bank rescan buttons, the instance's tuning and
// the learned controllers. Choices are stored in the settings file at once,
// but for MPE and the tuning, which belong to the instance.
#pragma once

#include "ui/overlays/MidiLearnSection.h"
#include "ui/overlays/Overlay.h"
#include "ui/overlays/TuningSection.h"

namespace qm {
class QuenmoraProcessor;
}

namespace qm::ui {

class QuenmoraEditor;

class OptionsOverlay : public Overlay
{
public:
    OptionsOverlay(QuenmoraProcessor& processor, QuenmoraEditor& editor);

    void layoutPanel() override;
    void paint(juce::Graphics& g) override;
    void visibilityChanged() override;

    // Selects the current values in the boxes, without notifications.
    void showCurrentValues();

    juce::ComboBox& getSizeBox() { return sizeBox; }
    juce::ComboBox& getChannelBox() { return channelBox; }
    juce::ComboBox& getVelocityBox() { return velocityBox; }
    juce::ComboBox& getTooltipsBox() { return tooltipsBox; }
    juce::ComboBox& getMpeBox() { return mpeBox; }
    juce::TextButton& getRescanButton() { return rescanButton; }
    TuningSection& getTuningSection() { return tuningSection; }
    MidiLearnSection& getMidiLearnSection() { return midiLearnSection; }

    // The interface sizes offered, in percent.
    static const std::array<int, 12>& sizePercents();

private:
    void sizeChosen();
    void channelChosen();
    void velocityChosen();
    void tooltipsChosen();
    void rowBounds(int row, juce::Rectangle<int>& label) const;

    QuenmoraProcessor& processor;
    QuenmoraEditor& editor;
    juce::ComboBox sizeBox;
    juce::ComboBox channelBox;
    juce::ComboBox velocityBox;
    juce::ComboBox tooltipsBox;
    juce::ComboBox mpeBox;
    juce::TextButton openFolderButton { "OPEN USER FOLDER" };
    juce::TextButton rescanButton { "RESCAN BANKS" };
    TuningSection tuningSection;
    MidiLearnSection midiLearnSection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OptionsOverlay)
};

} // namespace qm::ui
