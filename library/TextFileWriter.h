// Writing the library's text files so that nothing is lost: the text goes to a
// temporary file beside the target, is flushed to the disk, and then replaces
// the target in one rename. A failed write leaves the previous file as it was;
// a power cut leaves either the old or the new file.
#pragma once

#include <juce_core/juce_core.h>

namespace qm {

// Writes `text` with every "\n" turned into "\r\n", as UTF-8 without a
// byte-order mark. Creates the target's folder when missing. A target that is
// a symbolic link is written through: the file it ends at is replaced and
// the link stays. True on success.
bool replaceFileWithText(const juce::File& target, const juce::String& text);

// The file a chain of symbolic links ends at (the file itself when it is no
// link); relative links count from their own folder.
juce::File followLinks(const juce::File& file);

// True for the name of a temporary file that replaceFileWithText() makes
// beside `targetName` (".NAME.XXXXXXXX.tmp"), or beside any target when
// `targetName` is empty.
bool isTemporaryFileName(const juce::String& fileName, const juce::String& targetName = {});

} // namespace qm
