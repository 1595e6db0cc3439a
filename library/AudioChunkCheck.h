// A look at the chunk list of a WAV or AIFF file before the framework's
// readers see it: they allocate as much memory as a metadata chunk claims,
// so a few damaged bytes could make them ask for gigabytes, they read as
// many markers as a count claims, and they pad sample data that runs past
// the end of the file with silence.
#pragma once

#include <juce_core/juce_core.h>

namespace qm {

// Markers (cue points, AIFF markers and comments) a file may carry; the
// readers keep each in a list that is slow to fill.
constexpr int kMaxAudioMarkers = 1024;

struct AudioChunkSummary
{
    // Empty when the readers may have the file, else what is wrong.
    juce::String problem;
    // Bytes of sample data the file really holds (the "data" or "SSND"
    // chunk, cut at the end of the file); -1 when not known.
    juce::int64 sampleDataBytes = -1;
};

// A chunk other than the sample data that claims more bytes than the file
// has left, or more markers than kMaxAudioMarkers, is a problem. The sample
// data may run short (a recording cut off); files that are not RIFF, RF64 or
// FORM containers pass unchecked.
AudioChunkSummary checkAudioChunks(const juce::File& file);

// True when checkAudioChunks() finds no problem.
bool audioChunksFitFile(const juce::File& file);

} // namespace qm
