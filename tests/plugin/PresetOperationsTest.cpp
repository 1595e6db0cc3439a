// The processor's preset and transient operations, its host state and its
// settings file, each on a temporary user folder.
#include "library/LibraryPosition.h"
#include "library/PresetText.h"
#include "library/SoundLibrary.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/SineWav.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm::test {

namespace {

// Reads the parameter's normalised 0..1 value and converts it back to the parameter's own range,
// so tests can compare it directly with plain preset values such as a cutoff of 12. The id must be
// one the processor's parameters know.
float plainValue(QuenmoraProcessor& p, const char* id)
{
    auto* parameter = p.parameters.getParameter(id);
    return parameter->convertFrom0to1(parameter->getValue());
}

// Converts a plain value into the parameter's 0..1 range and sets it with host notification, the
// same way an automation or editor change arrives, so the processor treats it as an edit of the
// current sound.
void setPlain(QuenmoraProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// Members are constructed in declaration order, so the processor is built after the temporary home
// and destroyed before it. Every test gets a fresh pair.
class PresetOperations : public ::testing::Test
{
protected:
    // The user folder must be in place before the processor scans it.
    qm::test::ScopedHome home;
    QuenmoraProcessor processor;
};

TEST_F(PresetOperations, ANewInstancePlaysTheFirstFactorySound)
{
    // Checked first so that indexing bank 0 is valid. presets.at(0) then throws if that bank is
    // empty, which fails the test instead of reading past the end.
    ASSERT_FALSE(processor.library.banks.empty());
    const Preset& first = processor.library.banks[0].presets.at(0);
    EXPECT_EQ(processor.currentSound().position.bank, 0);
    EXPECT_EQ(processor.currentSound().position.index, 0);
    EXPECT_EQ(processor.currentSound().name, first.name);
    // Compares every parameter, in paramDefs order, as a plain value against the first preset's
    // stored values. The streamed id names any parameter that differs.
    for (int i = 0; i < qm::kNumParams; ++i)
        EXPECT_EQ(plainValue(processor, qm::paramDefs[i].id), first.values[static_cast<size_t>(i)])
            << qm::paramDefs[i].id;
}

// A loaded sound keeps its values exactly, so the sound the host stores names
// only what differs from the defaults, as the factory text does.
TEST_F(PresetOperations, ALoadedSoundStoresTheTextItCameFrom)
{
    // Each bank is tried at its first, middle and last index. A bank of 5 presets gives 0, 2 and
    // 4. An empty bank gives 0, 0 and -1, and the range check skips all three.
    const int banks = static_cast<int>(processor.library.banks.size());
    for (int bank = 0; bank < banks; ++bank)
    {
        const auto& presets = processor.library.banks[static_cast<size_t>(bank)].presets;
        for (const int index : { 0, static_cast<int>(presets.size()) / 2, static_cast<int>(presets.size()) - 1 })
        {
            if (index < 0 || index >= static_cast<int>(presets.size()))
                continue;
            processor.selectPreset(bank, index);
            const Preset& loaded = presets[static_cast<size_t>(index)];
            // makeCurrentPreset rebuilds a preset from the live parameters. Exact equality shows
            // that selecting a preset loses no precision on the way into the parameters and back.
            EXPECT_EQ(processor.makeCurrentPreset().values, loaded.values) << bank << ":" << index;
            if (loaded.transientRef.isNotEmpty())
                continue; // the text then also depends on whether the sample is here

            // The host chunk decodes to XML. Its "preset" attribute must match, character for
            // character, the text written straight from the library's own preset.
            juce::MemoryBlock state;
            processor.getStateInformation(state);
            const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
            ASSERT_NE(xml, nullptr);
            EXPECT_EQ(xml->getStringAttribute("preset"), writePresetText(loaded)) << bank << ":" << index;
        }
    }
}

TEST_F(PresetOperations, SelectIgnoresIndexesOutsideTheLibrary)
{
    // Starting at (0, 1) rather than the default (0, 0) makes a rejected select visible as staying
    // put. The cases are a negative bank, a negative index, a bank past the end and an index past
    // the end.
    processor.selectPreset(0, 1);
    for (auto [bank, index] :
         { std::pair { -1, 0 }, std::pair { 0, -1 }, std::pair { 9999, 0 }, std::pair { 0, 99999 } })
    {
        processor.selectPreset(bank, index);
        EXPECT_EQ(processor.currentSound().position.bank, 0);
        EXPECT_EQ(processor.currentSound().position.index, 1);
    }
}

// Stepping runs through all presets of all banks as one ring and skips the
// empty ones (the default user bank is empty).
TEST_F(PresetOperations, StepPresetRingsThroughNonEmptyBanks)
{
    // Finds the last bank that holds any preset, because stepping back from (0, 0) must wrap to
    // that bank's last entry.
    const auto& banks = processor.library.banks;
    int lastBank = -1;
    for (int b = 0; b < static_cast<int>(banks.size()); ++b)
        if (!banks[static_cast<size_t>(b)].presets.empty())
            lastBank = b;
    ASSERT_GE(lastBank, 0);
    const int lastIndex = static_cast<int>(banks[static_cast<size_t>(lastBank)].presets.size()) - 1;

    processor.selectPreset(0, 0);
    processor.stepPreset(-1);
    EXPECT_EQ(processor.currentSound().position.bank, lastBank);
    EXPECT_EQ(processor.currentSound().position.index, lastIndex);
    processor.stepPreset(+1);
    EXPECT_EQ(processor.currentSound().position.bank, 0);
    EXPECT_EQ(processor.currentSound().position.index, 0);
    // Expects index 1 of bank 0, so bank 0 must hold at least two presets.
    processor.stepPreset(+1);
    EXPECT_EQ(processor.currentSound().position.index, 1);

    // From bank 0's last preset, one step forward lands on index 0 of a later bank. That bank need
    // not be bank 1, since empty banks are skipped, so only "not bank 0" is checked.
    const int firstBankSize = static_cast<int>(banks[0].presets.size());
    processor.selectPreset(0, firstBankSize - 1);
    processor.stepPreset(+1);
    EXPECT_NE(processor.currentSound().position.bank, 0);
    EXPECT_EQ(processor.currentSound().position.index, 0);
}

TEST_F(PresetOperations, UserWavetableBelongsToTheSoundWhenPlayed)
{
    Preset drawn;
    drawn.name = "Drawn";
    drawn.hasUserWave = true;
    // Fills the table with a ramp from -100 to 99 that repeats every 200 bytes. For example, byte
    // 7 holds 7 - 100 = -93, the value checked after loading.
    for (size_t i = 0; i < drawn.userWave.size(); ++i)
        drawn.userWave[i] = static_cast<int8_t>(static_cast<int>(i % 200) - 100);
    processor.loadPreset(drawn);
    EXPECT_TRUE(processor.currentSound().hasUserWave);
    EXPECT_EQ(processor.currentSound().userWave[7], drawn.userWave[7]);

    // A sound without its own table keeps the bytes but not the claim.
    Preset plain;
    // This default preset has hasUserWave false.
    processor.loadPreset(plain);
    EXPECT_FALSE(processor.currentSound().hasUserWave);
    EXPECT_EQ(processor.currentSound().userWave[7], drawn.userWave[7]);
    EXPECT_FALSE(processor.makeCurrentPreset().hasUserWave);

    // Playing the user table makes it part of the sound.
    setPlain(processor, "wt", 32.0f);
    // After wt is set to 32, the sound rebuilt from the parameters claims the user table again,
    // even though the loaded preset did not.
    EXPECT_TRUE(processor.makeCurrentPreset().hasUserWave);
}

TEST_F(PresetOperations, AMissingTransientLoadsTheSoundWithoutIt)
{
    // The preset refers to a transient file that does not exist. Its other values still load,
    // while the transient falls back to empty: no reference, root 60 instead of the preset's 64,
    // and no transient in the engine.
    Preset p;
    p.name = "Lost Sample";
    p.values[qm::param::cutoff] = 12.0f;
    p.transientRef = "WTB Library/Nowhere.wav";
    p.transientRoot = 64;
    processor.loadPreset(p);
    EXPECT_EQ(processor.currentSound().name, "Lost Sample");
    EXPECT_FLOAT_EQ(plainValue(processor, "cutoff"), 12.0f);
    EXPECT_TRUE(processor.currentSound().transient.ref.isEmpty());
    EXPECT_EQ(processor.currentSound().transient.root, 60);
    EXPECT_EQ(processor.engine.getTransient(), nullptr);
}

TEST_F(PresetOperations, APresetsTransientSettingsWinOverTheSamples)
{
    // The expectations below show this file holds 3000 samples at 44100 Hz with root key 67.
    const auto file =
        qm::test::writeSineWav(SoundLibrary::transientsFolder().getChildFile("Tone.wav"), 3000, 441.0, 67);
    Preset p;
    p.transientRef = file.getFullPathName();
    // Only the reference is set. The preset's own root key is left at its default, and the check
    // below shows it overrides the sample's 67 with 60.
    processor.loadPreset(p);
    // A reference to the current sound's transient settings, so it reflects each later load and
    // call without being fetched again.
    const auto& settings = processor.currentSound().transient;
    EXPECT_EQ(settings.ref, file.getFullPathName());
    EXPECT_EQ(settings.rate, 44100) << "the sample's own rate";
    ASSERT_NE(processor.engine.getTransient(), nullptr);
    EXPECT_EQ(processor.engine.getTransient()->rootKey, 60) << "the sound's root key wins";

    // A root of 0 asks for the sample's own root key, 67. The loop end of 9000 is cut to the
    // sample's length of 3000, while the start of 2000 lies inside and is kept.
    p.transientRoot = 0; // the sample's own root key
    p.loopStart = 2000;
    p.loopEnd = 9000;
    p.loopOn = true;
    processor.loadPreset(p);
    const auto t = processor.engine.getTransient();
    EXPECT_EQ(t->rootKey, 67);
    EXPECT_EQ(settings.root, 67);
    EXPECT_EQ(t->loopStart, 2000);
    EXPECT_EQ(t->loopEnd, 3000) << "limited to the sample";
    EXPECT_TRUE(t->loopOn);

    // The root and the loop are changed in place on the loaded sample. Its levels still compare
    // equal to those of the transient fetched before the change.
    processor.setTransientRoot(50);
    processor.setTransientLoop(settings.loopStart, settings.loopEnd, false);
    EXPECT_EQ(processor.engine.getTransient()->rootKey, 50);
    EXPECT_FALSE(processor.engine.getTransient()->loopOn);
    EXPECT_EQ(processor.engine.getTransient()->levels[0], t->levels[0]);

    // A failed load returns a message naming the file. It also leaves the sound with no transient
    // and an empty reference.
    EXPECT_EQ(processor.loadTransientFile("gone.wav"), "Transient not found: gone.wav");
    EXPECT_EQ(processor.engine.getTransient(), nullptr);
    EXPECT_TRUE(settings.ref.isEmpty());
}

// Loading a file (the LOAD button, render --transient) forgets the settings
// the sound had and takes the sample's own, whatever they were.
TEST_F(PresetOperations, LoadingATransientFileTakesTheSamplesOwnSettings)
{
    // The expectations below show Hit.wav holds 2000 samples at 32000 Hz with root 67, while
    // Other.wav is a different, shorter sample with root 40.
    const auto file =
        qm::test::writeSineWav(SoundLibrary::transientsFolder().getChildFile("Hit.wav"), 2000, 250.0, 67, 32000.0);
    const auto other =
        qm::test::writeSineWav(SoundLibrary::transientsFolder().getChildFile("Other.wav"), 500, 100.0, 40);
    // Each case sets up a different earlier transient state. Whatever it was, loading Hit.wav
    // afterwards must end the same way: root 67, rate 32000 and the loop cleared to 0..0 and off.
    const struct
    {
        const char* before;
        juce::String ref;
        int root, rate, loopStart, loopEnd;
        bool loopOn;
    } cases[] = {
        { "no transient", {}, 60, 0, 0, 0, false },
        { "another sample with its own settings", other.getFullPathName(), 45, 22050, 100, 400, true },
        { "the same sample with other settings", file.getFullPathName(), 72, 11025, 10, 1900, true },
        { "the sample's own root asked for", file.getFullPathName(), 0, 0, 0, 0, false },
    };
    for (const auto& c : cases)
    {
        Preset earlier;
        earlier.transientRef = c.ref;
        earlier.transientRoot = c.root;
        earlier.transientRate = c.rate;
        earlier.loopStart = c.loopStart;
        earlier.loopEnd = c.loopEnd;
        earlier.loopOn = c.loopOn;
        // Loading the earlier preset applies that case's reference and settings before the file
        // load under test.
        processor.loadPreset(earlier);

        ASSERT_EQ(processor.loadTransientFile(file.getFullPathName()), "") << c.before;
        const auto& settings = processor.currentSound().transient;
        EXPECT_EQ(settings.ref, file.getFullPathName()) << c.before;
        EXPECT_EQ(settings.root, 67) << c.before;
        EXPECT_EQ(settings.rate, 32000) << c.before;
        EXPECT_EQ(settings.loopStart, 0) << c.before;
        EXPECT_EQ(settings.loopEnd, 0) << c.before;
        EXPECT_FALSE(settings.loopOn) << c.before;
        const auto t = processor.engine.getTransient();
        ASSERT_NE(t, nullptr) << c.before;
        EXPECT_EQ(t->rootKey, 67) << c.before;
        EXPECT_EQ(t->sampleRate, 32000) << c.before;
        EXPECT_FALSE(t->loopOn) << c.before;
    }
}

TEST_F(PresetOperations, LoopOnWithoutLoopPointsLoopsTheSecondHalf)
{
    // A 1000-sample file with root 60. With no loop points set, switching the loop on picks the
    // second half, 500 to 1000.
    const auto file = qm::test::writeSineWav(SoundLibrary::transientsFolder().getChildFile("Hit.wav"), 1000, 250.0, 60);
    ASSERT_EQ(processor.loadTransientFile(file.getFullPathName()), "");
    processor.setTransientLoopOn(true);
    const auto& settings = processor.currentSound().transient;
    EXPECT_EQ(settings.loopStart, 500);
    EXPECT_EQ(settings.loopEnd, 1000);
    EXPECT_TRUE(processor.engine.getTransient()->loopOn);

    // Off and on again keeps the loop it has.
    processor.setTransientLoop(100, 1000, false);
    EXPECT_FALSE(processor.engine.getTransient()->loopOn);
    // The loop was set to 100..1000 and switched off. Switching it on again keeps those points
    // instead of falling back to the second half.
    processor.setTransientLoopOn(true);
    EXPECT_EQ(processor.engine.getTransient()->loopStart, 100);
    EXPECT_TRUE(processor.engine.getTransient()->loopOn);

    // Clearing removes the sample from the engine and resets the settings: loop off and root 60.
    processor.clearTransient();
    EXPECT_EQ(processor.engine.getTransient(), nullptr);
    EXPECT_FALSE(settings.loopOn);
    EXPECT_EQ(settings.root, 60);
}

TEST_F(PresetOperations, ADrawnWaveBelongsToTheSound)
{
    // Copies the current table and changes one byte. Passing it to setUserWave marks the sound as
    // having its own table.
    qm::UserWave drawn = processor.currentSound().userWave;
    drawn[3] = 99;
    processor.setUserWave(drawn);
    EXPECT_TRUE(processor.currentSound().hasUserWave);
    EXPECT_EQ(processor.currentSound().userWave, drawn);
    EXPECT_TRUE(processor.makeCurrentPreset().hasUserWave);
}

// --- library operations that move the position ---------------------------------

TEST_F(PresetOperations, SavingMakesTheSavedPresetTheCurrentPosition)
{
    // newBank returns the new bank's index. The bank starts empty, so the saved preset becomes its
    // entry 0.
    const int bank = processor.library.newBank("Mine");
    setPlain(processor, "cutoff", 21.0f);
    // The surrounding spaces are trimmed, and the expectations below check the stored name
    // "Night". The current position moves onto the saved entry.
    const auto placement = processor.saveSoundAs("  Night  ", "Pad", bank);
    EXPECT_TRUE(placement.written);
    EXPECT_EQ(placement.position, (LibraryPosition { bank, 0 }));
    EXPECT_EQ(processor.currentSound().position, placement.position);
    EXPECT_EQ(processor.currentSound().name, "Night") << "the name as stored";
    EXPECT_EQ(processor.currentSound().category, "Pad");
    const Preset& stored = processor.library.banks[static_cast<size_t>(bank)].presets.at(0);
    EXPECT_FLOAT_EQ(stored.values[qm::param::cutoff], 21.0f);
}

TEST_F(PresetOperations, DeletingPresetsAndBanksKeepsThePositionOnItsSound)
{
    // Bank "second" gets A, B and C, and C at index 2 becomes current. Deleting A moves C to index
    // 1. Deleting "first", which precedes "second", moves C's bank down by one. Deleting C's bank
    // leaves the position at (-1, -1). Factory preset (0, 0) cannot be deleted, so that call
    // returns false.
    const int first = processor.library.newBank("First");
    const int second = processor.library.newBank("Second");
    for (const char* name : { "A", "B", "C" })
        processor.saveSoundAs(name, "Pad", second);
    processor.selectPreset(second, 2);

    EXPECT_FALSE(processor.deletePreset(0, 0)) << "factory presets stay";
    EXPECT_TRUE(processor.deletePreset(second, 0));
    EXPECT_EQ(processor.currentSound().position, (LibraryPosition { second, 1 }));
    EXPECT_TRUE(processor.deleteBank(first));
    EXPECT_EQ(processor.currentSound().position, (LibraryPosition { second - 1, 1 }));
    EXPECT_EQ(processor.library.banks[static_cast<size_t>(second - 1)].presets.at(1).name, "C");
    EXPECT_TRUE(processor.deleteBank(second - 1));
    EXPECT_EQ(processor.currentSound().position, (LibraryPosition { -1, -1 })) << "in no bank, not another's place";
    EXPECT_EQ(processor.currentSound().name, "C") << "the sound plays on";
}

// Every change to the library finds the current sound again by its bank's
// and preset's names; a sound whose preset is gone sits in no bank.
TEST_F(PresetOperations, TheCurrentSoundIsFoundAgainByItsNames)
{
    auto& library = processor.library;
    // Zeta gets three copies of the current sound, named One, Two and Two, and is saved so that a
    // rescan reads it back from disk. The duplicate name means finding the sound again cannot rely
    // on the preset name alone, and the index check after the rescan confirms that the second
    // "Two" is kept.
    const int zeta = library.newBank("Zeta");
    auto& presets = library.banks[static_cast<size_t>(zeta)].presets;
    for (const char* name : { "One", "Two", "Two" })
    {
        presets.push_back(processor.makeCurrentPreset());
        presets.back().name = name;
    }
    ASSERT_TRUE(library.saveBank(zeta));
    processor.selectPreset(zeta, 2); // the second of two presets named "Two"
    library.newBank("Alpha");        // listed before Zeta once the folder is read again

    // The rescan rereads the folder. Alpha now sorts before Zeta, so Zeta's index rises by one,
    // and the current position must follow it.
    processor.rescanLibrary();
    const int zetaNow = processor.currentSound().position.bank;
    ASSERT_GE(zetaNow, 0);
    EXPECT_EQ(library.banks[static_cast<size_t>(zetaNow)].name, "Zeta");
    EXPECT_EQ(zetaNow, zeta + 1) << "Alpha now comes before it";
    EXPECT_EQ(processor.currentSound().position.index, 2) << "the same one of the two";

    // renameBank returns an empty string on success and a message otherwise. Renaming a factory
    // bank, or using a name another bank already has, is refused.
    EXPECT_EQ(processor.renameBank(zetaNow, "Omega"), "");
    processor.rescanLibrary();
    EXPECT_EQ(library.banks[static_cast<size_t>(processor.currentSound().position.bank)].name, "Omega");
    EXPECT_EQ(processor.renameBank(0, "Mine"), "Factory banks cannot be renamed.");
    EXPECT_EQ(processor.renameBank(processor.currentSound().position.bank, "Alpha"),
              "A bank named \"Alpha\" already exists.");

    // The position and the names go with the host state, so another machine
    // that lists the banks in another order finds the same preset.
    juce::MemoryBlock chunk;
    processor.getStateInformation(chunk);
    const auto xml = juce::AudioProcessor::getXmlFromBinary(chunk.getData(), static_cast<int>(chunk.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("bankName"), "Omega");
    EXPECT_EQ(xml->getStringAttribute("presetName"), "Two");
    // The stored bank index is overwritten with a wrong one, and the sound is moved to (0, 0).
    // Restoring the chunk must still land on Omega's index 2, which shows the names, not the
    // number, decide the position.
    xml->setAttribute("bank", 1);
    juce::MemoryBlock moved;
    juce::AudioProcessor::copyXmlToBinary(*xml, moved);
    processor.selectPreset(0, 0);
    processor.setStateInformation(moved.getData(), static_cast<int>(moved.getSize()));
    EXPECT_EQ(library.banks[static_cast<size_t>(processor.currentSound().position.bank)].name, "Omega");
    EXPECT_EQ(processor.currentSound().position.index, 2);

    // Deleting the current preset leaves its sound playing in no bank.
    EXPECT_TRUE(processor.deletePreset(processor.currentSound().position.bank, 2));
    EXPECT_EQ(processor.currentSound().position, (LibraryPosition { -1, -1 }));
    EXPECT_EQ(processor.currentSound().name, "Two");
    EXPECT_FALSE(library.isFavourite(-1, -1));
    processor.rescanLibrary();
    EXPECT_EQ(processor.currentSound().position, (LibraryPosition { -1, -1 }));
}

// Hosts show the current sound's name as the single program's name; they
// hear of every change of it, and of nothing else.
TEST_F(PresetOperations, HostsAreToldWhenTheSoundsNameChanges)
{
    // Records the program name at each notification that has programChanged set. Parameter changes
    // are ignored.
    struct ProgramWatch : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged(juce::AudioProcessor* p, const ChangeDetails& details) override
        {
            if (details.programChanged)
                names.add(p->getProgramName(0));
        }
        juce::StringArray names;
    } watch;
    processor.addListener(&watch);

    // Selecting (0, 1) from (0, 0) changes the name and sends a notification. Selecting it again
    // sends none. The first rename notifies and the repeated one does not. Loading preset (0, 1)
    // restores its original name and notifies. That gives three names in all.
    processor.selectPreset(0, 1);
    const juce::String second = processor.currentSound().name;
    processor.selectPreset(0, 1);
    processor.setCurrentName("Renamed");
    processor.setCurrentName("Renamed");
    processor.loadPreset(processor.library.banks[0].presets.at(1));
    processor.removeListener(&watch);

    EXPECT_EQ(watch.names, juce::StringArray(second, "Renamed", second));
}

// --- host state ----------------------------------------------------------------

TEST_F(PresetOperations, StateRestoresAnEditedPresetWithItsPosition)
{
    processor.selectPreset(0, 1);
    // The cutoff is given five decimals, and the text keeps three, so the restored value is 40.123
    // within 1e-4. The wt value of 32 and the changed byte of the drawn table must also survive.
    setPlain(processor, "cutoff", 40.12345f);
    setPlain(processor, "wt", 32.0f);
    qm::UserWave drawn = processor.currentSound().userWave;
    drawn[100] = 77;
    processor.setUserWave(drawn);
    juce::MemoryBlock state;
    processor.getStateInformation(state);

    // A second processor under the same temporary home, so it sees the same library when it
    // restores the chunk.
    QuenmoraProcessor restored;
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(restored.currentSound().position.bank, 0);
    EXPECT_EQ(restored.currentSound().position.index, 1);
    EXPECT_EQ(restored.currentSound().name, processor.currentSound().name);
    EXPECT_NEAR(plainValue(restored, "cutoff"), 40.123f, 1e-4) << "three decimals, as the text keeps it";
    EXPECT_EQ(plainValue(restored, "wt"), 32.0f);
    EXPECT_TRUE(restored.currentSound().hasUserWave);
    EXPECT_EQ(restored.currentSound().userWave, processor.currentSound().userWave);

    const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    ASSERT_NE(xml, nullptr);
    // The chunk is XML with a Quenmora tag, a version attribute of 1 and the preset text, which
    // contains a [preset] section.
    EXPECT_EQ(xml->getTagName(), "Quenmora");
    EXPECT_EQ(xml->getIntAttribute("version"), 1);
    EXPECT_TRUE(xml->getStringAttribute("preset").contains("[preset]"));
}

TEST_F(PresetOperations, StateWithABankThatIsGoneIsAcceptedAndSteppingClamps)
{
    // A chunk built by hand whose bank 500 and index 3 lie past the library. It is still accepted:
    // the position is kept as given and the sound's name loads from the text.
    juce::XmlElement state("Quenmora");
    state.setAttribute("version", 1);
    Preset p;
    p.name = "From Elsewhere";
    state.setAttribute("preset", writePresetText(p));
    state.setAttribute("bank", 500);
    state.setAttribute("index", 3);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary(state, chunk);
    processor.setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
    EXPECT_EQ(processor.currentSound().position.bank, 500);
    EXPECT_EQ(processor.currentSound().name, "From Elsewhere");
    // One step from the out-of-range position brings the bank back inside the library.
    processor.stepPreset(+1);
    EXPECT_LT(processor.currentSound().position.bank, static_cast<int>(processor.library.banks.size()));
}

TEST_F(PresetOperations, ChunksWithoutAPresetLeaveTheSound)
{
    processor.selectPreset(0, 2);
    const juce::String name = processor.currentSound().name;
    // Three chunks with no usable preset: no preset attribute at all, an empty one, and text
    // without sections. Each leaves the current sound's name and index as they were.
    for (const char* attributes : { "", "preset=\"\"", "preset=\"no sections here\"" })
    {
        const auto xml = juce::parseXML(juce::String("<Quenmora version=\"1\" ") + attributes + "/>");
        ASSERT_NE(xml, nullptr);
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary(*xml, chunk);
        processor.setStateInformation(chunk.getData(), static_cast<int>(chunk.getSize()));
        EXPECT_EQ(processor.currentSound().name, name) << attributes;
        EXPECT_EQ(processor.currentSound().position.index, 2);
    }
}

// --- settings ------------------------------------------------------------------

TEST_F(PresetOperations, SettingsStartAtTheirDefaultsAndReachNewInstances)
{
    // The settings file sits in the user folder. A fresh one gives MIDI channel 0 and velocity
    // curve 1, the linear curve in the velocity cases of the block tests.
    auto& settings = processor.getSettings();
    EXPECT_EQ(settings.getFile(), SoundLibrary::userFolder().getChildFile("Quenmora.settings"));
    EXPECT_EQ(processor.getMidiChannel(), 0);
    EXPECT_EQ(processor.getVelocityCurve(), 1);
    EXPECT_TRUE(settings.getBoolValue("tooltips", true));
    EXPECT_EQ(settings.getIntValue("uiZoom", 100), 100);

    // The saved values are read by a processor constructed afterwards. The running instance keeps
    // the channel it read when it was built.
    settings.setValue("midiChannel", 7);
    settings.setValue("velCurve", 2);
    ASSERT_TRUE(settings.saveIfNeeded());
    QuenmoraProcessor later;
    EXPECT_EQ(later.getMidiChannel(), 7);
    EXPECT_EQ(later.getVelocityCurve(), 2);
    EXPECT_EQ(processor.getMidiChannel(), 0) << "a running instance keeps its own";

    // The file now holds 99, and a new instance reads it clamped to 16.
    settings.setValue("midiChannel", 99); // out of range in the file
    ASSERT_TRUE(settings.saveIfNeeded());
    QuenmoraProcessor clamped;
    EXPECT_EQ(clamped.getMidiChannel(), 16);
}

} // namespace

} // namespace qm::test
