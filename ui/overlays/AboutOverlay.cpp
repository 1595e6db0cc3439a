/*
 * Builds the about page on the Overlay base: the constructor styles the two hyperlink buttons and
 * adds them as children, layoutPanel centres a fixed 640 by 500 panel and places those links in
 * it, and paint draws everything else straight onto that panel after the base class has drawn the
 * dimming and the frame. The offsets in paint and layoutPanel must agree: the support caption is
 * painted at kSupportY in the strip from kTextLeft to kSupportX, just left of where layoutPanel
 * puts the support link, so moving one means moving the other.
 */
#include "ui/overlays/AboutOverlay.h"

#include "plugin/ProductVersion.h"
#include "ui/look/Emblem.h"
#include "ui/look/Palette.h"

namespace qm::ui {

namespace {
constexpr int kPanelWidth = 640;
constexpr int kPanelHeight = 500;
constexpr int kMargin = 20;
constexpr int kWebLinkFromBottom = 40;
constexpr int kWebLinkHeight = 24;
constexpr int kSupportX = 80;
constexpr int kSupportY = 311;
constexpr int kSupportWidth = 300;
constexpr int kSupportHeight = 20;
constexpr float kLinkFont = 13.0f;
constexpr float kWebLinkFont = 14.0f;

constexpr float kTitleSize = 44.0f;
constexpr float kVersionFont = 15.0f;
constexpr float kTextFont = 13.0f;
constexpr float kDescriptionAlpha = 0.85f;
constexpr int kDescriptionLines = 6;
constexpr float kMakerFont = 15.0f;
// With three credit lines of 19 px each, the lines sit at y + 254, 273 and 292 and end at y + 311,
// which is kSupportY, so the support row follows the last credit line with no gap.
constexpr int kCreditsTop = 254;
constexpr int kCreditLineHeight = 19;
constexpr int kTextLeft = 24;

const char* const kWebAddress = "https://tallowin.example/quenmora";
const char* const kSupportAddress = "mailto:support@tallowin.example";

// The maker's lines under the description: the first is the maker's name.
const char* const kCredits[] = {
    "Tallowin",
    "Sound engine, wave data, factory sounds and panel: designed and built by Tallowin.",
    "Thank you for playing Quenmora. Ideas and reports are welcome.",
};
const char* const kSupportCaption = "Support:";
} // namespace

const char* const AboutOverlay::kDescription =
    "A wavetable synthesizer in the tradition of the early-80s hybrid wavetable instruments: key waves, wavetables "
    "and wave interpolation in the manner of the 2.0, 2.2 and 2.3 models, 8-bit / 12-bit DAC character or a modern "
    "clean sound, analog or digital filter, transient samples from WTB disks and audio files, user-drawn wavetables, "
    "plus modern extras: analog style oscillator, unison, chorus, delay and reverb. 32-bit integer DSP engine, "
    "alias-free.";

AboutOverlay::AboutOverlay()
    : Overlay("ABOUT")
    , webLink("tallowin.example/quenmora", juce::URL(kWebAddress))
    , supportLink("support@tallowin.example", juce::URL(kSupportAddress))
{
    webLink.setColour(juce::HyperlinkButton::textColourId, Palette::accent);
    // The false keeps the font size fixed instead of letting the button resize the text to fit its
    // bounds.
    webLink.setFont(juce::Font(kWebLinkFont), false, juce::Justification::centred);
    supportLink.setColour(juce::HyperlinkButton::textColourId, Palette::accentLight);
    supportLink.setFont(juce::Font(kLinkFont), false, juce::Justification::centredLeft);
    // The tooltips show the full link targets, while the button text shows a shorter form.
    webLink.setTooltip(kWebAddress);
    supportLink.setTooltip(kSupportAddress);
    addAndMakeVisible(webLink);
    addAndMakeVisible(supportLink);
}

void AboutOverlay::layoutPanel()
{
    // centrePanel must run here because it sets the panel that getPanel reads in paint. The web
    // link starts 40 px above the panel's bottom and is 24 px tall, so it ends 16 px above the
    // bottom edge.
    const auto p = centrePanel(kPanelWidth, kPanelHeight);
    webLink.setBounds(p.getX() + kMargin, p.getBottom() - kWebLinkFromBottom, p.getWidth() - 2 * kMargin,
                      kWebLinkHeight);
    supportLink.setBounds(p.getX() + kSupportX, p.getY() + kSupportY, kSupportWidth, kSupportHeight);
}

void AboutOverlay::paint(juce::Graphics& g)
{
    Overlay::paint(g);
    const auto p = getPanel();
    const int x = p.getX();
    const int y = p.getY();

    // The emblem covers x + 24 to x + 120, so the title at x + 134 starts 14 px to its right.
    drawEmblem(g, static_cast<float>(x + 24), static_cast<float>(y + 40), 96.0f, 96.0f);
    drawTitleText(g, "QUENMORA", x + 134, y + 46, 400.0f, 50.0f, kTitleSize);
    g.setColour(Palette::text);
    g.setFont(boldFont(kVersionFont));
    g.drawText("Wavetable Synthesizer   version " + qm::shortProductVersion(), x + 136, y + 98, 420, 20,
               juce::Justification::centredLeft, true);

    g.setColour(Palette::text.withAlpha(kDescriptionAlpha));
    g.setFont(juce::Font(kTextFont));
    // The 92 px box runs from y + 150 to y + 242, 12 px above the credits at y + 254. It allows up
    // to six lines, and the minimum horizontal scale of 1.0 means the text is never squashed
    // sideways to fit.
    g.drawFittedText(kDescription, x + kTextLeft, y + 150, p.getWidth() - 2 * kTextLeft, 92,
                     juce::Justification::topLeft, kDescriptionLines, 1.0f);

    int lineY = y + kCreditsTop;
    bool first = true;
    // Only the first entry, the maker's name, is drawn bold in the accent colour; the flag clears
    // after it.
    for (const char* line : kCredits)
    {
        g.setColour(first ? Palette::accent : Palette::text);
        g.setFont(first ? boldFont(kMakerFont) : juce::Font(kTextFont));
        g.drawText(line, x + kTextLeft, lineY, p.getWidth() - 2 * kTextLeft, kCreditLineHeight,
                   juce::Justification::centredLeft, true);
        lineY += kCreditLineHeight;
        first = false;
    }
    g.setColour(Palette::text);
    g.setFont(juce::Font(kTextFont));
    // The caption gets kSupportX - kTextLeft = 56 px, ending at x + 80, where the support link
    // begins.
    g.drawText(kSupportCaption, x + kTextLeft, y + kSupportY, kSupportX - kTextLeft, kSupportHeight,
               juce::Justification::centredLeft, true);
}

} // namespace qm::ui
