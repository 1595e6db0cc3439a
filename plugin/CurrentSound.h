// The sound the processor plays, apart from its parameter values (those live
// in the parameter tree, where the host automates them): what a preset holds
// besides them, and the library position the sound came from.
#pragma once

#include "library/LibraryPosition.h"
#include "library/Preset.h"

#include <juce_core/juce_core.h>

namespace qm {

// How the sound plays its transient sample; the loaded sample follows them.
struct TransientSettings
{
    static constexpr int kDefaultRoot = 60;

    juce::String ref;        // empty: no transient sample
    int root = kDefaultRoot; // MIDI key; 0 or less: the sample's own root key on the next load
    int rate = 0;            // Hz; 0 or less: the sample's own rate
    int loopStart = 0;       // samples
    int loopEnd = 0;         // samples; a loop exists only when loopStart < loopEnd
    bool loopOn = false;
};

struct CurrentSound
{
    juce::String name { "Init" };
    juce::String category { "Synth" };
    // Where the sound sits in the library (bank -1: in no bank), and the
    // names it is found by again whenever the library changes.
    LibraryPosition position;
    juce::String bankName;
    juce::String presetName;
    qm::UserWave userWave = defaultUserWave(); // kept when a sound without one is loaded
    bool hasUserWave = false;                  // the user wavetable belongs to the sound
    TransientSettings transient;
    // The sample the sound names but that could not be loaded (not found, or
    // unreadable); empty when it loaded or the sound names none.
    juce::String missingTransient;
};

} // namespace qm
