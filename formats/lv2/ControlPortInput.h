// The parameters as LV2 control input ports. The host owns the ports'
// values and sets them from its controls, automation and presets; the
// plug-in reads them before each block and moves a parameter when its port
// has changed since the last block and differs from the parameter. So a
// port the host leaves alone never overrides a sound that arrived another
// way (a restored state, the editor's library), and a value that only
// echoes what the editor sent the host changes nothing.
#pragma once

#include "params/ParamDefs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace qm::lv2 {

class ControlPortInput
{
public:
    // The processor's parameters in row order.
    explicit ControlPortInput(juce::AudioProcessor& processor);

    void connect(int row, const float* port) { ports[static_cast<size_t>(row)] = port; }

    // Audio thread, before each block: applies the ports the host changed.
    // Values are clamped to the row's range; a port that is not a number is
    // left alone.
    void applyHostChanges();

    // After a state restore: the ports' present values predate the state, so
    // only later changes count.
    void takePortsAsSeen();

    // Plain value of a row now (what its port shows when host and plug-in
    // agree).
    float plainValue(int row) const;

    juce::RangedAudioParameter& parameter(int row) const { return *parameters[static_cast<size_t>(row)]; }

    // True on the thread that is applying a host's value, while its
    // listeners run: what the host sent needs no report back to it.
    static bool applyingHostValue();

private:
    std::array<juce::RangedAudioParameter*, kNumParams> parameters {};
    std::array<const float*, kNumParams> ports {};
    std::array<float, kNumParams> lastSeen {};
};

} // namespace qm::lv2
