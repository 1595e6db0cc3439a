/*
 * Defines storage for one static pointer to a JUCE GUI initialiser, shared program-wide.
 */
#include "UiTestSupport.h"

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> qmtest::UiFixture::juceInit;
