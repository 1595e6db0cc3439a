// The sample pack that ships with the program (the WTB Library samples the
// factory presets name): read-only folders that the transient search looks
// in after the user's own transients folder.
#pragma once

#include <juce_core/juce_core.h>

namespace qm {

// The pack folders that exist, in the order searched:
//  - "share/quenmora/Samples" beside the running program or plug-in binary,
//    or up to four folders above it (the build tree, a prefix install, a
//    plug-in inside its bundle);
//  - the user's data folder, $XDG_DATA_HOME or ~/.local/share, then
//    "quenmora/Samples" (where scripts/demo.sh installs it);
//  - the system data folders, $XDG_DATA_DIRS or /usr/local/share and
//    /usr/share, then "quenmora/Samples" (a system-wide package).
juce::Array<juce::File> samplePackFolders();

} // namespace qm
