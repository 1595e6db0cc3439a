// User bank names made into file names that every system accepts, and the
// bank files built from them without the path tricks of
// juce::File::getChildFile() (a name beginning with "~" is the home folder
// there).
#pragma once

#include <juce_core/juce_core.h>

namespace qm {

// Longest bank name in UTF-8 bytes: the temporary file written beside a bank
// (".NAME.qmbank.XXXXXXXX.tmp") must stay within the 255 bytes file systems
// allow for a name.
constexpr int kMaxBankNameBytes = 200;
constexpr int kMaxBankNameCharacters = 128;

// Without control characters and the characters some systems forbid
// (\"#@,;:<>*^|?\\/), without leading "~", "." and blanks and trailing dots
// and blanks, at most kMaxBankNameCharacters characters and
// kMaxBankNameBytes bytes, and with "_" after a Windows device name (CON,
// NUL, COM1, ...). May be empty.
juce::String legalBankFileName(const juce::String& name);

// The file `legalName` + `extension` directly inside `folder`.
juce::File fileInFolder(const juce::File& folder, const juce::String& legalName, const juce::String& extension);

} // namespace qm
