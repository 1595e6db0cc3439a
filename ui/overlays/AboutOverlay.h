// The about page: emblem, title, version, what the instrument is, the
// maker's lines and two links.
#pragma once

#include "ui/overlays/Overlay.h"

namespace qm::ui {

class AboutOverlay : public Overlay
{
public:
    AboutOverlay();

    void layoutPanel() override;
    void paint(juce::Graphics& g) override;

    juce::HyperlinkButton& getWebLink() { return webLink; }
    juce::HyperlinkButton& getSupportLink() { return supportLink; }

    static const char* const kDescription;

private:
    juce::HyperlinkButton webLink;
    juce::HyperlinkButton supportLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutOverlay)
};

} // namespace qm::ui
