// Options of `quenmora render` and the MIDI events they describe.
#pragma once

#include "plugin/ControllerMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <vector>

namespace qm::cli {

struct NoteEvent
{
    int key = 60;
    int velocity = 100;
    double start = 0.0;  // seconds
    double length = 1.0; // seconds
};

struct ParameterSetting
{
    int slot = -1;
    float value = 0.0f; // plain value
};

struct RenderOptions
{
    std::string out;
    double rate = 44100.0;
    int block = 512;
    double seconds = 2.0;
    double tempo = 120.0;
    std::vector<NoteEvent> notes;
    std::string midiFile;
    std::string preset;                     // "BANK:PRESET" of the sound library, or empty
    std::string presetFile;                 // a bank or preset file whose first preset is loaded, or empty
    std::string transient;                  // a transient reference loaded after the preset, or empty
    std::string scale;                      // a .scl file the keys play, or empty
    std::string keymap;                     // a .kbm file mapping keys to the scale, or empty
    int channel = 0;                        // MIDI channel the instrument listens to; 0 = all
    bool mpe = false;                       // MIDI arrives as an MPE lower zone
    std::vector<ParameterSetting> settings; // applied after the preset
    ControllerAssignments controllerMap;    // learned controllers for the render; a later one for the same
                                            // controller or parameter replaces the earlier
};

struct TimedMidiEvent
{
    juce::int64 sample = 0;
    juce::MidiMessage message;
};

// ID=VALUE with a known parameter identifier and a plain value in its range
// (whole numbers for integer, switch and choice rows).
bool parseParameterSetting(const std::string& text, ParameterSetting& setting, std::string& problem);

// False with a one-line problem description on any bad or missing option.
bool parseRenderOptions(const std::vector<std::string>& args, RenderOptions& options, std::string& problem);

// Notes and MIDI file events in sample time, sorted (note-offs before
// note-ons at the same sample). False when the MIDI file cannot be read.
bool collectRenderEvents(const RenderOptions& options, std::vector<TimedMidiEvent>& events, std::string& problem);

} // namespace qm::cli
