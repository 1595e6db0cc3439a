// The header's preset button: the preset's name and, after it, its category
// and bank, always on one line. A name too long for the button ends in "..."
// (the place stays readable); the tooltip carries the whole text.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qm::ui {

class PresetNameButton : public juce::TextButton
{
public:
    PresetNameButton() = default;

    void setPreset(const juce::String& name, const juce::String& category, const juce::String& bank);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    // What the button shows at this font and text width.
    juce::String shownText(const juce::Font& font, float width) const;

    static constexpr int kTextInset = 6;

private:
    juce::String name;
    juce::String place;
};

// The text cut at its end, with "...", to fit the width at the font; the
// text itself when it fits, only "..." when nothing more does.
juce::String elided(const juce::String& text, const juce::Font& font, float width);

} // namespace qm::ui
