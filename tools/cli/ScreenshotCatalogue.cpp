/*
 * Builds single controls, displays and decorations of the editor as standalone components so each
 * can be captured as an image. A static table gives each subject a name, a description and a
 * factory that builds it from a processor. makeScreenshotComponent looks a subject up by name; the
 * gallery name instead returns one sheet that lays out every subject in table order. Most
 * factories bind their component to the processor's parameters or state, so the processor must
 * outlive the component.
 */
#include "tools/cli/ScreenshotCatalogue.h"

#include "params/ParamDefs.h"
#include "plugin/QuenmoraProcessor.h"
#include "ui/controls/Choice.h"
#include "ui/controls/Keyboard.h"
#include "ui/controls/Knob.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Segmented.h"
#include "ui/controls/Toggle.h"
#include "ui/controls/Wheel.h"
#include "ui/look/Emblem.h"
#include "ui/look/Palette.h"
#include "ui/matrix/MatrixView.h"
#include "ui/views/CycleView.h"
#include "ui/views/EnvView.h"
#include "ui/views/FilterView.h"
#include "ui/views/LfoView.h"
#include "ui/views/WaveView.h"

namespace qm::cli {

namespace {

namespace p = qm::param;

// A knob component is wider and taller than the knob: room for the caption.
constexpr int kKnobSideRoom = 16;
constexpr int kSmallKnobBelow = 11;
constexpr int kKnobBelow = 13;
constexpr int kSmallKnobLimit = 40;
constexpr float kDisabledAlpha = 0.45f;

// The component's size depends on the knob size: 50 gives 66 x 63, while 38 is below the small
// limit and gives 54 x 49.
std::unique_ptr<juce::Component> knob(QuenmoraProcessor& processor, int row, const char* label, int size)
{
    const bool small = size < kSmallKnobLimit;
    auto k = std::make_unique<qm::ui::Knob>(processor.parameters, row, label, small);
    k->useEditorDragFeel();
    k->setSize(size + kKnobSideRoom, size + (small ? kSmallKnobBelow : kKnobBelow));
    return k;
}

// Sets the size and returns the component as a plain juce::Component.
template <typename T> std::unique_ptr<juce::Component> sized(std::unique_ptr<T> component, int w, int h)
{
    component->setSize(w, h);
    return component;
}

// The left end of the header: emblem, title lettering and subtitle.
class HeaderSample : public juce::Component
{
public:
    // The gradient runs from the top to the bottom of the 64 px height set here.
    HeaderSample() { setSize(290, 64); }
    void paint(juce::Graphics& g) override
    {
        g.setGradientFill(juce::ColourGradient(qm::ui::Palette::headerTop, 0.0f, 0.0f, qm::ui::Palette::headerBottom,
                                               0.0f, 64.0f, false));
        g.fillAll();
        qm::ui::drawHeaderTitle(g);
    }
};

class EmblemSample : public juce::Component
{
public:
    EmblemSample() { setSize(160, 160); }
    void paint(juce::Graphics& g) override
    {
        qm::ui::drawEmblem(g, 0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    }
};

// Text buttons in their three looks: plain, on, and at two heights.
class ButtonSample : public juce::Component
{
public:
    ButtonSample()
    {
        // The toggle state is set without notification, so no listener fires. Spacing the buttons
        // 72 px apart leaves 6 px between them.
        for (auto* b : { &plain, &on, &tall })
            addAndMakeVisible(*b);
        on.setToggleState(true, juce::dontSendNotification);
        plain.setBounds(0, 0, 66, 25);
        on.setBounds(72, 0, 66, 25);
        tall.setBounds(144, 0, 66, 32);
        setSize(210, 32);
    }

private:
    juce::TextButton plain { "BROWSE" }, on { "ON" }, tall { "SAVE" };
};

// All subjects on one sheet, each under its name.
class Gallery : public juce::Component
{
public:
    // Lays the subjects out left to right in rows. Each slot is at least 70 px wide, so short
    // components still have room for their name. Each row is as tall as its tallest component plus
    // the name line.
    explicit Gallery(QuenmoraProcessor& processor)
    {
        int x = kMargin;
        int y = kMargin;
        int rowHeight = 0;
        for (const auto& subject : screenshotSubjects())
        {
            auto component = subject.make(processor);
            const int w = component->getWidth();
            const int h = component->getHeight() + kNameHeight;
            // A component moves to a new row when it would cross the right margin, but never when
            // it is first in its row. The 1186 px keyboard at x 14 ends at 1200, within 1266.
            if (x > kMargin && x + w > kSheetWidth - kMargin)
            {
                x = kMargin;
                y += rowHeight + kMargin;
                rowHeight = 0;
            }
            names.push_back({ subject.name, { x, y, std::max(w, kMinNameWidth), kNameHeight } });
            component->setTopLeftPosition(x, y + kNameHeight);
            addAndMakeVisible(*component);
            items.push_back(std::move(component));
            x += std::max(w, kMinNameWidth) + kMargin;
            rowHeight = std::max(rowHeight, h);
        }
        // The height covers the last row and a bottom margin.
        setSize(kSheetWidth, y + rowHeight + kMargin);
    }

    void paint(juce::Graphics& g) override
    {
        g.setColour(qm::ui::Palette::textDim);
        g.setFont(juce::Font(11.0f));
        // Each name is drawn in the 16 px strip above its component, aligned to the bottom left.
        for (const auto& name : names)
            g.drawText(name.first, name.second, juce::Justification::bottomLeft, true);
    }

private:
    static constexpr int kSheetWidth = 1280;
    static constexpr int kMargin = 14;
    static constexpr int kNameHeight = 16;
    static constexpr int kMinNameWidth = 70;
    std::vector<std::unique_ptr<juce::Component>> items;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> names;
};

} // namespace

const std::vector<ScreenshotSubject>& screenshotSubjects()
{
    using P = QuenmoraProcessor;
    // Built once, on the first call. The lambdas capture nothing, so the table stays valid for the
    // whole run; its order is the gallery's order.
    static const std::vector<ScreenshotSubject> subjects {
        { "header", "emblem, title lettering and subtitle of the panel header",
          [](P&) { return std::make_unique<HeaderSample>(); } },
        { "emblem", "the emblem alone, large", [](P&) { return std::make_unique<EmblemSample>(); } },
        { "buttons", "text buttons: plain, on, taller", [](P&) { return std::make_unique<ButtonSample>(); } },
        { "knob", "knob CUTOFF (size 50)", [](P& pr) { return knob(pr, p::cutoff, "CUTOFF", 50); } },
        { "knob-small", "small knob ATTACK of envelope 1 (size 38)",
          [](P& pr) { return knob(pr, p::e1a, "ATTACK", 38); } },
        { "knob-bipolar", "bipolar knob DETUNE of the analog oscillator (size 40)",
          [](P& pr) { return knob(pr, p::aofine, "DETUNE", 40); } },
        { "knob-disabled", "knob RATE of the chorus, disabled as when the chorus is off",
          [](P& pr) {
              auto k = knob(pr, p::chrate, "RATE", 40);
              // Disabled and dimmed to 45 %, as the editor shows it when the chorus is off.
              k->setEnabled(false);
              k->setAlpha(kDisabledAlpha);
              return k;
          } },
        { "choice", "drop-down list SUB WAVES",
          [](P& pr) { return sized(std::make_unique<qm::ui::Choice>(pr.parameters, p::submode), 100, 22); } },
        { "toggle", "toggle VINTAGE",
          [](P& pr) {
              return sized(std::make_unique<qm::ui::Toggle>(pr.parameters, p::vintage, "VINTAGE"), 116, 22);
          } },
        { "toggle-off", "toggle CHORUS",
          [](P& pr) { return sized(std::make_unique<qm::ui::Toggle>(pr.parameters, p::chon, "CHORUS"), 82, 22); } },
        { "segmented", "segmented selector MODEL",
          [](P& pr) {
              return sized(std::make_unique<qm::ui::Segmented>(pr.parameters, p::model,
                                                               juce::StringArray { "2.0", "2.2", "2.3" }),
                           150, 22);
          } },
        { "segmented-voice", "segmented selector of the voice mode",
          [](P& pr) {
              return sized(
                  std::make_unique<qm::ui::Segmented>(pr.parameters, p::keymode,
                                                      juce::StringArray { "POLY", "DUAL", "QUAD", "MONO", "UNISON" }),
                  328, 22);
          } },
        { "panel", "section panel FILTER",
          [](P&) { return sized(std::make_unique<qm::ui::Panel>("FILTER"), 300, 120); } },
        { "pitchwheel", "pitch wheel",
          [](P& pr) { return sized(std::make_unique<qm::ui::Wheel>(pr, true), 30, 104); } },
        { "modwheel", "modulation wheel",
          [](P& pr) { return sized(std::make_unique<qm::ui::Wheel>(pr, false), 30, 104); } },
        { "waveview", "wave display (64 waves)",
          [](P& pr) { return sized(std::make_unique<qm::ui::WaveView>(pr), 354, 152); } },
        { "osccycle", "cycle display of the oscillator",
          [](P& pr) { return sized(std::make_unique<qm::ui::CycleView>(pr, false), 178, 74); } },
        { "subcycle", "cycle display of the sub oscillator",
          [](P& pr) { return sized(std::make_unique<qm::ui::CycleView>(pr, true), 178, 74); } },
        { "filterview", "filter response display",
          [](P& pr) { return sized(std::make_unique<qm::ui::FilterView>(pr), 280, 120); } },
        { "envview", "envelope display", [](P& pr) { return sized(std::make_unique<qm::ui::EnvView>(pr), 372, 92); } },
        { "lfoview", "LFO display", [](P& pr) { return sized(std::make_unique<qm::ui::LfoView>(pr), 162, 54); } },
        { "matrix", "modulation matrix",
          [](P& pr) { return sized(std::make_unique<qm::ui::MatrixView>(pr), 354, 184); } },
        { "keyboard", "on-screen keyboard",
          [](P& pr) {
              auto k = std::make_unique<qm::ui::Keyboard>(pr.screenKeyboard);
              // The keyboard shows the processor's on-screen keyboard state, laid out as on the
              // panel.
              k->applyPanelSetup();
              return sized(std::move(k), 1186, 106);
          } },
    };
    return subjects;
}

std::unique_ptr<juce::Component> makeScreenshotComponent(const std::string& name, QuenmoraProcessor& processor)
{
    // The gallery name is checked first, so a subject with the same name could never be returned.
    // An unknown name returns nullptr, which the caller must handle.
    if (name == kGalleryName)
        return std::make_unique<Gallery>(processor);
    for (const auto& subject : screenshotSubjects())
        if (name == subject.name)
            return subject.make(processor);
    return nullptr;
}

} // namespace qm::cli
