// Points HOME (and so the documents folder and the user folder below it) at
// a fresh temporary directory for the lifetime of the object, so that a test
// never reads or writes the real user's banks, samples or settings.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace qm::test {

class ScopedHome
{
public:
    ScopedHome()
    {
        home.getFile().createDirectory();
        const char* previous = std::getenv("HOME");
        oldHome = previous != nullptr ? previous : "";
        setenv("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedHome() { setenv("HOME", oldHome.toRawUTF8(), 1); }

    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    juce::File folder() const { return home.getFile(); }

private:
    juce::TemporaryFile home;
    juce::String oldHome;
};

} // namespace qm::test
