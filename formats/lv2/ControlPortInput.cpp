/*
 * Moves parameter values from LV2 control ports into the processor. The constructor binds each
 * parameter-table row to the processor's parameter with the same ID, and connect stores each row's
 * port pointer. applyHostChanges compares each port with the value last seen for it before
 * touching the parameter, and takePortsAsSeen resets that memory after a restore. A thread-local
 * flag marks the span in which a host value is being set, so listeners can tell it apart from
 * other changes.
 */
#include "formats/lv2/ControlPortInput.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace qm::lv2 {

namespace {
// Thread-local, so a change made on another thread while the audio thread applies a host value is
// not taken for one.
thread_local bool applying = false;
}

bool ControlPortInput::applyingHostValue() { return applying; }

ControlPortInput::ControlPortInput(juce::AudioProcessor& processor)
{
    const auto& list = processor.getParameters();
    for (int row = 0; row < kNumParams; ++row)
    {
        auto* ranged = row < list.size() ? dynamic_cast<juce::RangedAudioParameter*>(list[row]) : nullptr;
        // The table and the processor must list the same parameters in the same order, because
        // port indices map to rows by position.
        if (ranged == nullptr || ranged->getParameterID() != paramDefs[row].id)
            throw std::logic_error("the processor's parameters are not the rows of the parameter table");
        parameters[static_cast<size_t>(row)] = ranged;
    }
    // Nothing seen yet: the first block applies every port that differs.
    lastSeen.fill(std::numeric_limits<float>::quiet_NaN());
}

float ControlPortInput::plainValue(int row) const
{
    const auto& p = parameter(row);
    return p.convertFrom0to1(p.getValue());
}

void ControlPortInput::applyHostChanges()
{
    for (int row = 0; row < kNumParams; ++row)
    {
        const float* port = ports[static_cast<size_t>(row)];
        if (port == nullptr)
            continue;
        const float value = *port;
        float& seen = lastSeen[static_cast<size_t>(row)];
        // A NaN port is skipped without being recorded, so the value last seen stays as it was.
        if (std::isnan(value) || value == seen)
            continue;
        seen = value;
        const ParamDef& def = paramDefs[row];
        const float plain = juce::jlimit(def.min, def.max, value);
        // Clamping can bring a changed port back to the parameter's present value, e.g. a port at
        // 150 on a 0..100 row whose parameter already sits at 100; then nothing is set.
        if (plain == plainValue(row))
            continue;
        auto& p = parameter(row);
        const float normalised = p.convertTo0to1(plain);
        applying = true;
        p.setValue(normalised);
        p.sendValueChangedMessageToListeners(normalised);
        applying = false;
    }
}

void ControlPortInput::takePortsAsSeen()
{
    for (int row = 0; row < kNumParams; ++row)
        if (const float* port = ports[static_cast<size_t>(row)])
            lastSeen[static_cast<size_t>(row)] = *port;
}

} // namespace qm::lv2
