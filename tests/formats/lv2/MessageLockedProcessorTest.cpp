// An LV2 instance's processor is made and deleted on the host's thread with
// the message thread held: none of its timers can be in a callback on the
// message thread meanwhile (a timer deleted during its callback leaves it
// on freed memory).
#include "formats/lv2/MessageLockedProcessor.h"
#include "plugin/QuenmoraProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace qm::test {
namespace {

struct Held
{
    bool whileMade = false;
    bool whileDeleted = false;
};

bool messageThreadHeld() { return juce::MessageManager::getInstance()->currentThreadHasLockedMessageManager(); }

// The plug-in's processor, timers and all, noting whether its messages could
// run beside its making and deleting.
class WatchedProcessor : public QuenmoraProcessor
{
public:
    explicit WatchedProcessor(Held& heldFlags) : held(heldFlags) { held.whileMade = messageThreadHeld(); }
    ~WatchedProcessor() override { held.whileDeleted = messageThreadHeld(); }

private:
    Held& held;
};

// Runs `work` on a host's thread while this thread, the message thread,
// goes on dispatching messages, as the plug-in's message thread does.
void onHostThread(const std::function<void()>& work)
{
    std::atomic<bool> done { false };
    std::thread host([&] {
        work();
        done = true;
    });
    while (!done)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    host.join();
}

TEST(Lv2MessageLockedProcessor, IsMadeAndDeletedWithTheMessageThreadHeld)
{
    Held held;
    std::unique_ptr<lv2::MessageLockedProcessor> processor;
    onHostThread([&] {
        processor = std::make_unique<lv2::MessageLockedProcessor>(
            [&held]() -> std::unique_ptr<juce::AudioProcessor> { return std::make_unique<WatchedProcessor>(held); });
    });
    EXPECT_EQ((*processor)->getName(), "Quenmora");
    onHostThread([&] { processor.reset(); });
    EXPECT_TRUE(held.whileMade);
    EXPECT_TRUE(held.whileDeleted);
}

} // namespace
} // namespace qm::test
