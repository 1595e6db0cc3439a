#include "formats/lv2/MessageLockedProcessor.h"

namespace qm::lv2 {

// On the message thread the lock is taken at once; elsewhere it waits for
// the message under way (a timer callback) to end.
MessageLockedProcessor::MessageLockedProcessor(const Factory& create)
{
    const juce::MessageManagerLock lock;
    processor = create();
}

MessageLockedProcessor::~MessageLockedProcessor()
{
    const juce::MessageManagerLock lock;
    processor.reset();
}

} // namespace qm::lv2
