// Writing the library's text files so that nothing is lost: the text goes to a
// temporary file beside the target, which replaces the target only once it
// was written completely. A failed write leaves the previous file as it was.
#pragma once

#include <juce_core/juce_core.h>

// Writes `text` with every "\n" turned into "\r\n", as UTF-8 without a
// byte-order mark. Creates the target's folder when missing. True on success.
bool replaceFileWithText(const juce::File& target, const juce::String& text);
