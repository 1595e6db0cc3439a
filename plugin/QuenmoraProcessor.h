// The plug-in's audio processor: owns the parameter tree and the engine, turns
// host blocks and MIDI into engine calls.
#pragma once

#include "engine/Engine.h"
#include "library/Preset.h"
#include "library/SoundLibrary.h"
#include "params/ParamDefs.h"
#include "plugin/CurrentSound.h"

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
    bool deletePreset(int bank, int index); // the position follows the presets that move down
    bool deleteBank(int bank);              // a position in the deleted bank goes to the first preset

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

    // How this instance plays incoming notes; a new instance starts from the
    // user's preferences. Values outside the ranges are limited to them.
    int getMidiChannel() const { return midiChannel.load(std::memory_order_relaxed); }
    void setMidiChannel(int channel); // 0 = all channels, else 1..16
    int getVelocityCurve() const { return velocityCurve.load(std::memory_order_relaxed); }
    void setVelocityCurve(int curve); // 0 soft, 1 linear, 2 hard

    // The user's preferences, shared by every instance on the machine;
    // created on first use, saved 3 s after a change and when deleted.
    juce::PropertiesFile& getSettings();

    // Members shared with the editor and the command-line tool.
    juce::AudioProcessorValueTreeState parameters;
    qm::Engine engine;
    SoundLibrary library; // destroyed before the engine
    juce::MidiKeyboardState keyboardState;

    std::atomic<int> modWheelValue { 0 };
    std::atomic<int> pitchWheelValue { 8192 };
    std::atomic<bool> modWheelPending { false };
    std::atomic<bool> pitchWheelPending { false };

private:
    void parameterChanged(const juce::String& parameterID, float newValue) override;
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
    std::atomic<int> midiChannel { 0 };
    std::atomic<int> velocityCurve { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuenmoraProcessor)
};

} // namespace qm
