// A look at the chunk list of a WAV or AIFF file before the framework's
// readers see it: they allocate as much memory as a metadata chunk claims,
// so a few damaged bytes could make them ask for gigabytes.
#pragma once

#include <juce_core/juce_core.h>

// False when a chunk other than the sample data claims more bytes than the
// file has left. The sample data may run short (a recording cut off); files
// that are not RIFF, RF64 or FORM containers pass unchecked.
bool audioChunksFitFile(const juce::File& file);
