// The plug-in's LV2 ports, in index order. The bundle's description (written
// at build time by tools/lv2bundle) and the plug-in read this one table.
#pragma once

#include "params/ParamDefs.h"

#include <cstdint>

namespace qm::lv2 {

enum Port : uint32_t
{
    kEventsIn = 0,   // atom sequence: MIDI and the host's time position
    kNotifyOut = 1,  // atom sequence: tells the host when the state changed
    kOutLeft = 2,    // audio
    kOutRight = 3,   // audio
    kFreeWheeling = 4, // control: 1 while the host renders faster than real time
    kFirstParameterPort = 5,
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
