// The plug-in's LV2 ports, in index order. The bundle's description (written
// at build time by tools/lv2bundle) and the plug-in read this one table.
#pragma once

#include "params/ParamDefs.h"

#include <cstdint>

namespace qm::lv2 {

// The first seven are the ports earlier versions had, at the same indices
// and with the same symbols: hosts restore a project's port values by
// index, so the parameters start after them.
enum Port : uint32_t
{
    kOutLeft = 0,      // audio, "audio_out_1"
    kOutRight = 1,     // audio, "audio_out_2"
    kEventsIn = 2,     // atom sequence "in": MIDI and the host's time position
    kNotifyOut = 3,    // atom sequence "out": tells the host when the state changed
    kLatency = 4,      // control output: always 0, the plug-in adds no delay
    kFreeWheeling = 5, // control: 1 while the host renders faster than real time
    kEnabled = 6,      // control: 0 while the host bypasses the plug-in
    kFirstParameterPort = 7,
};

// One control input port per parameter row, the row's identifier as symbol.
constexpr uint32_t kPortCount = kFirstParameterPort + kNumParams;

constexpr uint32_t parameterPort(int row) { return kFirstParameterPort + static_cast<uint32_t>(row); }
constexpr int parameterRow(uint32_t port) { return static_cast<int>(port) - static_cast<int>(kFirstParameterPort); }

// Under the plug-in's URI: the UI, and the state key of the processor's
// chunk in JUCE's base-64 form (the key and form earlier versions stored,
// so their projects and presets open unchanged).
constexpr const char* kUiSuffix = ":UI";
constexpr const char* kStateSuffix = ":StateString";

} // namespace qm::lv2
