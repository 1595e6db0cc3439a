// One instance of the plug-in in an LV2 host: the processor, its control
// ports, MIDI and transport in, audio out, and its state under the key our
// projects and presets use.
#pragma once

#include "formats/lv2/Lv2JuceHeaders.h"

#include "formats/lv2/ControlPortInput.h"
#include "formats/lv2/Lv2AtomUtil.h"
#include "formats/lv2/Lv2PlayHead.h"
#include "formats/lv2/MessageLockedProcessor.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <atomic>
#include <memory>

namespace qm::lv2 {

class Lv2Instance final : private juce::AudioProcessorListener
{
public:
    // nullptr when the host lacks what the plug-in cannot work without (a
    // URID map).
    static Lv2Instance* create(double sampleRate, const LV2_Feature* const* features);
    ~Lv2Instance() override;

    void connect(uint32_t port, void* data);
    void run(uint32_t samples);

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

    juce::AudioProcessor& getProcessor() { return *processor; }
    const ControlPortInput& controlPorts() const { return controls; }

private:
    Lv2Instance(double sampleRate, int maxBlock, const LV2_URID_Map& map);

    void readEvents(int samples);
    void writeNotifications();
    void render(int samples);

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override;

    // JUCE runs while an instance exists; without an editor its messages
    // (timers, asynchronous updates) are dispatched on a thread of its own.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::SharedResourcePointer<juce::MessageThread> messageThread;

    LV2_URID_Map map;
    MessageLockedProcessor processor; // after the message thread, which its lock needs
    ControlPortInput controls;
    Lv2PlayHead playHead;
    int maxBlock;

    const LV2_Atom_Sequence* events = nullptr;
    LV2_Atom_Sequence* notify = nullptr;
    float* outputs[2] = { nullptr, nullptr };
    const float* freeWheeling = nullptr;
    const float* enabled = nullptr;
    float* latency = nullptr;

    juce::MidiBuffer midi, midiPart;
    juce::AudioBuffer<float> spare; // for outputs the host left unconnected
    std::atomic<bool> stateChanged { false };

    LV2_Atom_Forge forge; // initialised once: it maps its types through the host
    LV2_URID midiEvent, atomString, atomSequence, stateKey, stateChangedType;
};

} // namespace qm::lv2
