/*
 * Shows the instance's tuning as a title, a scale line, a map line and an optional problem line,
 * with buttons to load a scale or keyboard map file or to reset. refresh rebuilds scaleLine and
 * mapLine from InstanceTuning and repaints; showResult stores the text a load returned as problem
 * and then refreshes, so every load and reset ends in refresh. Loading runs through an
 * asynchronous FileChooser kept in chooser.
 */
#include "ui/overlays/TuningSection.h"

#include "plugin/InstanceTuning.h"
#include "ui/look/Palette.h"

namespace qm::ui {

namespace {
constexpr int kLineHeight = 18;
constexpr int kButtonHeight = 26;
constexpr int kButtonWidth = 120;
constexpr int kButtonGap = 10;
constexpr float kTitleFont = 14.0f;
constexpr float kLineFont = 12.0f;
constexpr const char* kDash = " \xe2\x80\x94 ";
} // namespace

TuningSection::TuningSection(InstanceTuning& instanceTuning) : tuning(instanceTuning)
{
    scaleButton.onClick = [this] { choose(true); };
    mapButton.onClick = [this] { choose(false); };
    resetButton.onClick = [this] {
        tuning.resetToTwelveEqual();
        // Reset passes an empty string, which clears any earlier problem line.
        showResult({});
    };
    for (auto* button : { &scaleButton, &mapButton, &resetButton })
        addAndMakeVisible(*button);
    refresh();
}

void TuningSection::refresh()
{
    if (tuning.hasScale())
    {
        const juce::String description = tuning.scaleDescription();
        // The description is appended after the kDash separator only when it is non-empty.
        scaleLine = "Scale: " + tuning.scaleName()
            + (description.isEmpty() ? juce::String() : juce::String::fromUTF8(kDash) + description);
    }
    else
        scaleLine = "Scale: twelve equal steps";
    mapLine = tuning.hasKeyboardMap()
        ? "Map: " + tuning.keyboardMapName() + juce::String::fromUTF8(kDash) + tuning.keyboardMapSummary()
        : "Map: none (key 60 is the scale's first degree)";
    repaint();
}

void TuningSection::showResult(const juce::String& refusal)
{
    problem = refusal;
    refresh();
}

void TuningSection::choose(bool scale)
{
    // The chooser is kept as a member so it lives until its asynchronous callback; a second click
    // replaces it. The final true asks for the native dialog.
    chooser = std::make_unique<juce::FileChooser>(scale ? "Load Scala scale" : "Load keyboard map", juce::File(),
                                                  scale ? "*.scl" : "*.kbm", true);
    // The SafePointer turns null if the section is deleted while the dialog is open. A cancelled
    // dialog gives a default File and returns early, leaving the earlier problem text in place.
    juce::Component::SafePointer<TuningSection> self(this);
    chooser->launchAsync(juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                         [self, scale](const juce::FileChooser& fc) {
                             const juce::File file = fc.getResult();
                             if (self == nullptr || file == juce::File())
                                 return;
                             // The load's result becomes the problem text; paint draws it only
                             // when it is non-empty.
                             self->showResult(scale ? self->tuning.loadScaleFile(file)
                                                    : self->tuning.loadKeyboardMapFile(file));
                         });
}

void TuningSection::resized()
{
    // The buttons sit below the three 18 px text lines, at 3 × 18 + 4 = 58 px, with left edges at
    // 0, 130 and 260.
    const int y = 3 * kLineHeight + 4;
    scaleButton.setBounds(0, y, kButtonWidth, kButtonHeight);
    mapButton.setBounds(kButtonWidth + kButtonGap, y, kButtonWidth, kButtonHeight);
    resetButton.setBounds(2 * (kButtonWidth + kButtonGap), y, kButtonWidth, kButtonHeight);
}

void TuningSection::paint(juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour(Palette::text);
    g.setFont(boldFont(kTitleFont));
    g.drawText("Tuning", 0, 0, w, kLineHeight, juce::Justification::centredLeft, true);
    g.setFont(juce::Font(kLineFont));
    g.setColour(Palette::accentLight);
    g.drawText(scaleLine, 0, kLineHeight, w, kLineHeight, juce::Justification::centredLeft, true);
    g.drawText(mapLine, 0, 2 * kLineHeight, w, kLineHeight, juce::Justification::centredLeft, true);
    if (problem.isNotEmpty())
    {
        g.setColour(Palette::orange);
        // The problem text takes the component's bottom line and is fitted onto a single line.
        g.drawFittedText(problem, 0, getHeight() - kLineHeight, w, kLineHeight, juce::Justification::centredLeft, 1);
    }
}

} // namespace qm::ui
