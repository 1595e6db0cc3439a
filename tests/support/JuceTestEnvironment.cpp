// JUCE's message manager and GUI singletons for every test of a test
// program that links this file: set up once before the first test, torn down
// after the last. The thread running the tests is the message thread.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

namespace {

class JuceTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new JuceTestEnvironment);

} // namespace

} // namespace qm::test
