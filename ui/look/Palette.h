// The editor's fixed colours. Every drawing routine of the editor takes its
// colours from here, so the panel keeps one visual language.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qm::ui {

struct Palette
{
    static inline const juce::Colour background { 0xff07122a };  // window fill
    static inline const juce::Colour textDim { 0xff6f8fbf };     // section labels, disabled arcs
    static inline const juce::Colour outline { 0xff2a5694 };     // outlines, scroll bar thumb
    static inline const juce::Colour pink { 0xffff6fb5 };        // live markers in the displays
    static inline const juce::Colour text { 0xffd4ecff };        // normal text
    static inline const juce::Colour orange { 0xffffb35c };      // warm highlights (sub wave, negative amounts)
    static inline const juce::Colour panel { 0xff0f2347 };       // top of the panel gradient
    static inline const juce::Colour accent { 0xff38d4ff };      // focus, value arcs, selection
    static inline const juce::Colour panelDark { 0xff0a1a38 };   // bottom of the panel gradient
    static inline const juce::Colour display { 0xff031026 };     // inside of displays and boxes
    static inline const juce::Colour accentLight { 0xff7ab8ff }; // secondary light text
    static inline const juce::Colour white { 0xffffffff };

    // The window's backdrop and its header band.
    static inline const juce::Colour canvasTop { 0xff0a1838 };
    static inline const juce::Colour canvasBottom { 0xff040b1c };
    static inline const juce::Colour headerTop { 0xff10295a };
    static inline const juce::Colour headerBottom { 0xff081a3a };
    static inline const juce::Colour scanLine { 0x2238d4ff };
};

// The default sans-serif face in bold, the editor's usual caption font.
inline juce::Font boldFont(float height) { return juce::Font(height, juce::Font::bold); }

} // namespace qm::ui
