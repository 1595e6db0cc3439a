// Loading transient samples: WAV and AIFF files, and sample entries of WTB
// disk images, found by a reference text (a path, or a disk image's path,
// "#" and an entry name). The records go to the engine through a shared
// pointer and are never changed afterwards.
#pragma once

#include "engine/voice/Transient.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace qm {

// The reference in disk-image form: "(disk).wtb/T01 Piano" and "(disk).wtb#T01"
// both become "(disk).wtb#T01"; references without ".wtb" stay as they are.
juce::String normalizeWtbRef(const juce::String& ref);

class SearchBudget;

// The file a reference names: an absolute path as it is, else the reference
// below the extra folder, its parent or grandparent, or the transients
// folder, else a case-insensitive search for its bare name in those folders
// and their subfolders (never the root of the file system, links followed
// only to folders not yet seen, within the budget, by default a second),
// else the same two searches in the shipped sample pack (SamplePack.h).
// An empty File when there is none.
juce::File resolveTransientFile(const juce::String& ref, const juce::File& extraFolder, SearchBudget* budget = nullptr);

// Opens a reference. An empty pointer, with `error` set, when it cannot be
// found or read, is not a regular file, or holds no samples. Root keys are
// clamped to 0..127 and loops to the samples read.
std::shared_ptr<qm::Transient> openTransient(const juce::String& ref, juce::String& error,
                                             const juce::File& extraFolder = {});

// The sample entries of a disk image: entry name, two spaces, tidied
// description. Empty when the file cannot be read, is too short or has no
// directory of plainly named entries; then *problem (when given) says which.
juce::StringArray wtbDirectory(const juce::File& disk, juce::String* problem = nullptr);

} // namespace qm
