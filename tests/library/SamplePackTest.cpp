// The shipped sample pack's folders, and the transient search reaching them
// after the user's own transients folder.
#include "library/SamplePack.h"
#include "library/SoundLibrary.h"
#include "library/Transients.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qm::test {

namespace {

// Sets an environment variable for the lifetime of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* variable, const juce::String& value) : name(variable)
    {
        // Remembers whether the variable was set, and its value, so the destructor can restore
        // that exact state. The final argument 1 lets setenv overwrite an existing value.
        const char* previous = std::getenv(variable);
        hadValue = previous != nullptr;
        // Copies the value into a String, because the pointer from getenv may no longer be valid
        // after setenv changes the variable.
        oldValue = hadValue ? previous : "";
        setenv(variable, value.toRawUTF8(), 1);
    }
    ~ScopedEnvironment()
    {
        if (hadValue)
            setenv(name, oldValue.toRawUTF8(), 1);
        else
            unsetenv(name);
    }

    // Copying is deleted so that only one object restores a given variable.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Keeps the caller's pointer, not a copy, so the string must outlive the object. Every caller
    // here passes a literal.
    const char* name;
    bool hadValue = false;
    juce::String oldValue;
};

juce::File makeFile(const juce::File& file)
{
    // Creates the parent folders first, then writes a short file so that a file exists at that
    // path.
    file.getParentDirectory().createDirectory();
    file.replaceWithText("RIFF");
    return file;
}

class SamplePack : public ::testing::Test
{
protected:
    qm::test::ScopedHome home;
    // Data folders live inside the temporary home, so changing the environment never points the
    // search at the real system.
    juce::File data() const { return home.folder().getChildFile("data"); }
};

TEST_F(SamplePack, DataFoldersFromTheEnvironmentHoldThePack)
{
    const auto userPack = data().getChildFile("user/quenmora/Samples");
    const auto systemPack = data().getChildFile("system/quenmora/Samples");
    userPack.createDirectory();
    systemPack.createDirectory();
    // The user data folder comes from XDG_DATA_HOME and the system ones from the colon-separated
    // XDG_DATA_DIRS. The relative entry in that list must be skipped, and the user pack must come
    // before the system one.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", data().getChildFile("user").getFullPathName());
    const ScopedEnvironment dataDirs("XDG_DATA_DIRS",
                                     "relative/share:" + data().getChildFile("system").getFullPathName());
    const auto folders = samplePackFolders();
    const int user = folders.indexOf(userPack);
    const int system = folders.indexOf(systemPack);
    EXPECT_GE(user, 0);
    EXPECT_GT(system, user);

    // Relative data folders do not count.
    const ScopedEnvironment relativeHome("XDG_DATA_HOME", "user");
    EXPECT_FALSE(samplePackFolders().contains(userPack));
}

TEST_F(SamplePack, TheSearchReachesThePackLastByPathThenByName)
{
    const auto pack = data().getChildFile("quenmora/Samples");
    const ScopedEnvironment dataHome("XDG_DATA_HOME", data().getFullPathName());
    const auto packed = makeFile(pack.getChildFile("Pack Test/Low Hit.wav"));
    EXPECT_EQ(resolveTransientFile("Pack Test/Low Hit.wav", {}), packed);
    // A different folder and lower-case name still find the pack file, so the search falls back to
    // the file name when the path does not match.
    EXPECT_EQ(resolveTransientFile("Elsewhere/low hit.wav", {}), packed);

    // The user's own copy wins, found by path or by name.
    const auto own = makeFile(SoundLibrary::transientsFolder().getChildFile("Mine/Low Hit.wav"));
    // The copy in the user's transients folder sits under another subfolder, yet it wins over the
    // pack file even though the pack file's path matches exactly.
    EXPECT_EQ(resolveTransientFile("Pack Test/Low Hit.wav", {}), own);

    // A name found nowhere gives an empty File.
    EXPECT_EQ(resolveTransientFile("Pack Test/Nothing.wav", {}), juce::File());
}

} // namespace

} // namespace qm::test
