// The processor of an LV2 instance, made and deleted while the plug-in's
// message thread is held. Its timers (the parameter tree's, MIDI learn's)
// call back on that thread, and a JUCE timer stopped during its callback
// does not wait for it: a processor deleted on a host's thread meanwhile
// leaves the callback on freed memory, or re-arms a timer that is gone.
// Hosts make and delete instances on threads of their own (JUCE's LV2 host
// makes a new one in each prepare), so the glue takes the lock itself, as
// JUCE's VST wrappers do.
#pragma once

#include "formats/lv2/Lv2JuceHeaders.h"

#include <functional>
#include <memory>

namespace qm::lv2 {

class MessageLockedProcessor
{
public:
    using Factory = std::function<std::unique_ptr<juce::AudioProcessor>()>;

    explicit MessageLockedProcessor(const Factory& create);
    ~MessageLockedProcessor();

    MessageLockedProcessor(const MessageLockedProcessor&) = delete;
    MessageLockedProcessor& operator=(const MessageLockedProcessor&) = delete;

    juce::AudioProcessor& operator*() const { return *processor; }
    juce::AudioProcessor* operator->() const { return processor.get(); }

private:
    std::unique_ptr<juce::AudioProcessor> processor;
};

} // namespace qm::lv2
