// The LV2 bundle's description: the manifest, the plug-in with its ports
// (formats/lv2/Lv2PortLayout.h) and its editor. Control ports default to the
// sound a new instance plays, so a host's controls show it from the start.
#pragma once

#include "library/Preset.h"

#include <juce_core/juce_core.h>

#include <array>

namespace qm::lv2 {

struct BundleText
{
    juce::String manifest; // plug-in and editor; the presets' entries are added after it
    juce::String plugin;   // dsp.ttl
    juce::String ui;       // ui.ttl
};

struct BundleNames
{
    juce::String pluginUri;
    juce::String binary; // file name of the plug-in binary in the bundle
};

BundleText writeBundleDescription(const BundleNames& names, const PresetValues& startValues);

// The release x.y.z as the LV2 minor and micro version: 2(y+1) and 2z. Hosts
// hide plug-ins of minor version 0 and take odd versions for development
// builds; the URI stands for the major version.
std::array<int, 2> lv2Version(const juce::String& release);

// The plain values a sound's parameters hold in the plug-in, row by row:
// what its control ports show once it is loaded.
std::array<float, kNumParams> heldValues(const PresetValues& values);

// A number as Turtle writes it, read back as exactly this float.
juce::String turtleNumber(float value);

} // namespace qm::lv2
