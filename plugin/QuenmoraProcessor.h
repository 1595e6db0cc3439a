// The plug-in's audio processor: owns the parameter tree and the engine, turns
// host blocks and MIDI into engine calls.
#pragma once

#include "engine/Engine.h"
#include "library/Preset.h"
#include "library/SoundLibrary.h"
#include "params/ParamDefs.h"
#include "plugin/CurrentSound.h"
#include "plugin/InstanceTuning.h"
#include "plugin/MidiLearn.h"
#include "plugin/MpeInput.h"
#include "plugin/ScreenKeyboard.h"
#include "plugin/SoundHistory.h"
#include "plugin/SoundSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <vector>

namespace qm {

class QuenmoraProcessor : public juce::AudioProcessor, private juce::AudioProcessorValueTreeState::Listener
{
public:
    QuenmoraProcessor();
    ~QuenmoraProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // The current sound, changed only through the operations below (all on
    // the message thread).
    const CurrentSound& currentSound() const { return sound; }

    // Whole sounds in and out of the processor.
    void selectPreset(int bank, int index); // out-of-range indexes do nothing
    void stepPreset(int delta);             // +1 or -1 through all non-empty banks as one ring
    void loadPreset(const Preset& preset);  // the library position stays
    Preset makeCurrentPreset() const;
    // Renames the current sound; hosts show it as the single program's name
    // and are told when it changes.
    void setCurrentName(const juce::String& name);

    // The library operations that move the current sound's position.
    // Saves the sound into a bank (see SoundLibrary::savePresetAs) under a
    // name and category; it is then the current position.
    SoundLibrary::Placement saveSoundAs(const juce::String& name, const juce::String& category, int targetBank);
    // After these the current sound is found again by its bank's and its
    // preset's names; when it is gone from the library it sits in no bank.
    bool deletePreset(int bank, int index);
    bool deleteBank(int bank);
    // Why the bank keeps its name, empty when it was renamed.
    juce::String renameBank(int bank, const juce::String& name);
    void rescanLibrary();

    // Loads a transient sample as a new part of the sound: the sample's own
    // root key, rate and loop are taken. An error text, empty on success (the
    // sound is then left without a transient).
    juce::String loadTransientFile(const juce::String& ref);
    void clearTransient();
    // The loaded sample is published again with each new setting.
    void setTransientRoot(int key);
    void setTransientRate(int hz);
    void setTransientLoop(int start, int end, bool on);
    // Loops the sample's second half when no loop is set yet.
    void setTransientLoopOn(bool on);

    // A drawn user wavetable: it becomes part of the sound and plays at once.
    void setUserWave(const qm::UserWave& bytes);

    // Undo and redo of the player's edits (see SoundHistory).
    SoundHistory& getHistory() { return history; }

    // A/B compare: two sounds per instance. Switching is one undo step; the
    // other slot starts as a copy of the current sound.
    int getActiveSlot() const { return activeSlot; } // 0 = A, 1 = B
    void switchSlot();
    void copySlotToOther();

    // How this instance plays incoming notes; a new instance starts from the
    // user's preferences. Values outside the ranges are limited to them.
    int getMidiChannel() const { return midiChannel.load(std::memory_order_relaxed); }
    void setMidiChannel(int channel); // 0 = all channels, else 1..16
    int getVelocityCurve() const { return velocityCurve.load(std::memory_order_relaxed); }
    void setVelocityCurve(int curve); // 0 soft, 1 linear, 2 hard
    // MPE, lower zone (see MpeInput): an option of the instance, kept in its
    // state; a controller's zone configuration message switches it too.
    bool isMpeOn() const { return mpe.isOn(); }
    void setMpe(bool on) { mpe.setOn(on); }

    // The scale and keyboard map the keys play (message thread).
    InstanceTuning& getTuning() { return tuning; }

    // Controllers learned by this instance; a new instance starts from the
    // user's defaults, which the player's learning changes.
    MidiLearn& getMidiLearn() { return midiLearn; }

    // The user's preferences, shared by every instance on the machine;
    // created on first use, saved 3 s after a change and when deleted.
    juce::PropertiesFile& getSettings();

    // Members shared with the editor and the command-line tool.
    juce::AudioProcessorValueTreeState parameters;
    qm::Engine engine;
    SoundLibrary library; // destroyed before the engine
    ScreenKeyboard screenKeyboard;

    std::atomic<int> modWheelValue { 0 };
    std::atomic<int> pitchWheelValue { 8192 };
    std::atomic<bool> modWheelPending { false };
    std::atomic<bool> pitchWheelPending { false };

private:
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    class SlotSwap;
    void swapSlots();
    void readOtherSlot(const juce::XmlElement& state);
    SoundSnapshot takeSnapshot() const;
    void putSnapshot(const SoundSnapshot& snapshot);
    // Sets the parameters as a preset holds them; with onlyChanged, those
    // that have the value already are left alone.
    void setParameterValues(const PresetValues& values, bool onlyChanged);
    // The sound now comes from this library position (bank -1: none).
    void setPosition(LibraryPosition position);
    // Finds the sound again by its names after the library changed; `hint`
    // is where it should be, to tell presets of one name apart.
    void findPositionAgain(LibraryPosition hint);
    void snapshotParameters();
    // Opens a sample with the sound's transient settings where they are set
    // and takes the sample's own for the others.
    juce::String loadTransientWithSettings(const juce::String& ref);
    void publishTransientSettings();
    double hostTempo();

    std::array<std::atomic<float>*, qm::kNumParams> rawValues {};
    std::unique_ptr<juce::PropertiesFile> settings;
    std::vector<float> monoScratch; // right channel for hosts with one output
    CurrentSound sound;
    SoundHistory history { [this] { return takeSnapshot(); }, [this](const SoundSnapshot& s) { putSnapshot(s); } };
    SoundSnapshot otherSlot;
    bool otherSlotHeld = false;
    int activeSlot = 0;
    std::atomic<int> midiChannel { 0 };
    std::atomic<int> velocityCurve { 1 };
    MpeInput mpe;
    InstanceTuning tuning { engine };
    MidiLearn midiLearn { parameters, engine.params };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuenmoraProcessor)
};

} // namespace qm
