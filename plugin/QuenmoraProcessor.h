// The plug-in's audio processor: owns the parameter tree and the engine, turns
// host blocks and MIDI into engine calls.
#pragma once

#include "engine/Engine.h"
#include "engine/params/ParamDefs.h"
#include "library/Preset.h"
#include "library/SoundLibrary.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <atomic>
#include <vector>

class QuenmoraProcessor : public juce::AudioProcessor,
                          private juce::AudioProcessorValueTreeState::Listener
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

    // Whole sounds in and out of the processor (message thread).
    void selectPreset(int bank, int index); // out-of-range indexes do nothing
    void stepPreset(int delta);             // +1 or -1 through all non-empty banks as one ring
    void loadPreset(const Preset& preset);
    Preset makeCurrentPreset() const;
    // Renames the current sound; hosts show it as the single program's name
    // and are told when it changes.
    void setCurrentName(const juce::String& name);

    // The sound's transient sample: an error text, empty on success (the
    // processor is then left without a transient).
    juce::String loadTransient(const juce::String& ref);
    void clearTransient();
    // Re-publishes the loaded sample with the transient settings below.
    void applyTransientSettings();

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

    int currentBank = 0;
    int currentIndex = 0;
    juce::String currentName { "Init" };
    juce::String currentCategory { "Synth" };

    std::array<int8_t, qm::kUserWaveBytes> userWave {};
    bool hasUserWave = false;

    juce::String transientRef;
    int transientRoot = 60;
    int transientRate = 0;
    int loopStart = 0;
    int loopEnd = 0;
    bool loopOn = false;

    std::atomic<int> midiChannel { 0 }; // 0 = all channels
    std::atomic<int> velocityCurve { 1 }; // 0 soft, 1 linear, 2 hard

private:
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    void snapshotParameters();
    double hostTempo();

    std::array<std::atomic<float>*, qm::kNumParams> rawValues {};
    std::unique_ptr<juce::PropertiesFile> settings;
    std::vector<float> monoScratch; // right channel for hosts with one output

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuenmoraProcessor)
};
