#include "plugin/QuenmoraProcessor.h"

#include "engine/ParamSlots.h"
#include "library/PresetText.h"
#include "library/SettingsFileCap.h"
#include "library/Transients.h"
#include "plugin/MidiDispatch.h"
#include "plugin/ParameterLayout.h"
#include "plugin/StateChunkXml.h"
#include "ui/editor/QuenmoraEditor.h"
#include "wavetables/WaveInterpolation.h"

#include <algorithm>

namespace {
constexpr double kDefaultTempo = 120.0;
constexpr double kTailSeconds = 4.0;
constexpr int kMinPrepareBlock = 32;
constexpr int kWheelChannel = 1;

constexpr int kStateVersion = 1;
const char* const kStateTag = "Quenmora";
constexpr int kSettingsSaveDelayMs = 3000;
constexpr int kDefaultTransientRoot = 60;
} // namespace

QuenmoraProcessor::QuenmoraProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, "Quenmora", qm::createParameterLayout())
{
    qm::fillDefaultUserTable(userWave.data());
    for (int i = 0; i < qm::kNumParams; ++i)
    {
        const char* id = qm::paramDefs[i].id;
        rawValues[static_cast<size_t>(i)] = parameters.getRawParameterValue(id);
        parameters.addParameterListener(id, this);
        qm::storeSlot(engine.params[i], rawValues[static_cast<size_t>(i)]->load());
    }

    auto& preferences = getSettings();
    midiChannel = std::clamp(preferences.getIntValue("midiChannel", 0), 0, 16);
    velocityCurve = std::clamp(preferences.getIntValue("velCurve", 1), 0, 2);

    // A fresh instance plays the first factory sound.
    if (!library.banks.empty() && !library.banks.front().presets.empty())
    {
        currentBank = 0;
        currentIndex = 0;
        loadPreset(library.banks.front().presets.front());
    }
}

QuenmoraProcessor::~QuenmoraProcessor()
{
    for (int i = 0; i < qm::kNumParams; ++i)
        parameters.removeParameterListener(qm::paramDefs[i].id, this);
}

const juce::String QuenmoraProcessor::getName() const { return "Quenmora"; }

void QuenmoraProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    snapshotParameters();
    const int maxBlock = std::max(kMinPrepareBlock, maximumExpectedSamplesPerBlock);
    monoScratch.assign(static_cast<size_t>(maxBlock), 0.0f);
    engine.prepare(sampleRate, maxBlock);
    keyboardState.reset();
}

void QuenmoraProcessor::releaseResources() {}

void QuenmoraProcessor::snapshotParameters()
{
    for (int i = 0; i < qm::kNumParams; ++i)
        qm::storeSlot(engine.params[i], rawValues[static_cast<size_t>(i)]->load(std::memory_order_relaxed));
}

double QuenmoraProcessor::hostTempo()
{
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                return *bpm;
    return kDefaultTempo;
}

void QuenmoraProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();

    keyboardState.processNextMidiBuffer(midi, 0, n, true);
    if (modWheelPending.exchange(false))
        midi.addEvent(juce::MidiMessage::controllerEvent(kWheelChannel, qm::kControllerModWheel, modWheelValue.load()), 0);
    if (pitchWheelPending.exchange(false))
        midi.addEvent(juce::MidiMessage::pitchWheel(kWheelChannel, pitchWheelValue.load()), 0);

    snapshotParameters();
    const double tempo = hostTempo();

    // A call without outputs still delivers its MIDI, so no note-off is lost.
    float* left = channels >= 1 ? buffer.getWritePointer(0) : nullptr;
    float* right = nullptr;
    if (channels >= 2)
        right = buffer.getWritePointer(1);
    else if (channels == 1)
    {
        if (static_cast<int>(monoScratch.size()) < n)
            monoScratch.resize(static_cast<size_t>(n)); // only a host that broke its promised block size
        right = monoScratch.data();
        std::fill_n(right, n, 0.0f);
    }

    const int channel = midiChannel.load(std::memory_order_relaxed);
    const auto curve = static_cast<qm::VelocityCurve>(velocityCurve.load(std::memory_order_relaxed));
    qm::splitBlockAtEvents(
        midi, n,
        [&](int start, int length) {
            if (left != nullptr)
                engine.renderBlock(left + start, right + start, length, tempo);
        },
        [&](const juce::MidiMessage& m) { qm::dispatchMidiEvent(m, channel, curve, engine); });

    for (int ch = 2; ch < channels; ++ch)
        buffer.clear(ch, 0, n);
    midi.clear();
}

double QuenmoraProcessor::getTailLengthSeconds() const { return kTailSeconds; }
bool QuenmoraProcessor::acceptsMidi() const { return true; }
bool QuenmoraProcessor::producesMidi() const { return false; }
bool QuenmoraProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* QuenmoraProcessor::createEditor()
{
    return new qmui::QuenmoraEditor(*this);
}

bool QuenmoraProcessor::hasEditor() const { return true; }

int QuenmoraProcessor::getNumPrograms() { return 1; }
int QuenmoraProcessor::getCurrentProgram() { return 0; }
void QuenmoraProcessor::setCurrentProgram(int) {}
const juce::String QuenmoraProcessor::getProgramName(int) { return currentName; }
void QuenmoraProcessor::changeProgramName(int, const juce::String&) {}

// The host keeps the whole sound as one preset in the bank text format, with
// the library position it came from.
void QuenmoraProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    juce::XmlElement state(kStateTag);
    state.setAttribute("version", kStateVersion);
    state.setAttribute("preset", writePresetText(makeCurrentPreset()));
    state.setAttribute("bank", currentBank);
    state.setAttribute("index", currentIndex);
    copyXmlToBinary(state, destData);
}

// Anything but a complete state of ours leaves the sound as it is.
void QuenmoraProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;
    const auto xml = readStateChunkXml(data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName(kStateTag) || !xml->hasAttribute("preset"))
        return;
    std::vector<Preset> presets;
    if (!readBankText(xml->getStringAttribute("preset"), presets) || presets.empty())
        return;
    currentBank = xml->getIntAttribute("bank", 0);
    currentIndex = xml->getIntAttribute("index", 0);
    loadPreset(presets.front());
}

juce::PropertiesFile& QuenmoraProcessor::getSettings()
{
    if (settings == nullptr)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Quenmora";
        options.filenameSuffix = ".settings";
        options.folderName = "Quenmora";
        options.osxLibrarySubFolder = "Application Support";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = kSettingsSaveDelayMs;
        options.processLock = nullptr;
        const juce::File file = SoundLibrary::userFolder().getChildFile("Quenmora.settings");
        capSettingsFile(file); // a huge or endless file would stall the host
        settings = std::make_unique<juce::PropertiesFile>(file, options);
    }
    return *settings;
}

void QuenmoraProcessor::selectPreset(int bank, int index)
{
    if (bank < 0 || bank >= static_cast<int>(library.banks.size()))
        return;
    const auto& presets = library.banks[static_cast<size_t>(bank)].presets;
    if (index < 0 || index >= static_cast<int>(presets.size()))
        return;
    currentIndex = index;
    currentBank = bank;
    loadPreset(presets[static_cast<size_t>(index)]);
}

void QuenmoraProcessor::stepPreset(int delta)
{
    const int banks = static_cast<int>(library.banks.size());
    if (banks == 0)
        return;
    auto size = [this](int bank) { return static_cast<int>(library.banks[static_cast<size_t>(bank)].presets.size()); };
    int r = currentIndex + delta;
    int c = std::clamp(currentBank, 0, banks - 1);
    for (int attempt = 0; attempt <= banks; ++attempt)
    {
        const int m = size(c);
        if (m > 0 && r >= 0)
        {
            if (r < m)
            {
                selectPreset(c, r);
                return;
            }
            r = 0;
            c = (c + 1) % banks;
        }
        else if (delta < 0 && r < m)
        {
            c = (c + banks - 1) % banks;
            r = size(c) - 1;
        }
        else
        {
            r = 0;
            c = (c + 1) % banks;
        }
    }
}

void QuenmoraProcessor::loadPreset(const Preset& preset)
{
    for (int i = 0; i < qm::kNumParams; ++i)
    {
        const float value = preset.values[static_cast<size_t>(i)];
        if (auto* parameter = parameters.getParameter(qm::paramDefs[i].id))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
            parameter->endChangeGesture();
        }
        qm::storeSlot(engine.params[i], value);
    }
    currentName = preset.name;
    currentCategory = preset.category;

    if (preset.hasUserWave)
    {
        std::copy(preset.userWave.begin(), preset.userWave.end(), userWave.begin());
        hasUserWave = true;
        engine.setUserWave(userWave.data());
    }
    else
        hasUserWave = false; // the bytes stay for the next drawing

    if (preset.transientRef.isNotEmpty())
    {
        transientRoot = preset.transientRoot;
        transientRate = preset.transientRate;
        loopStart = preset.loopStart;
        loopEnd = preset.loopEnd;
        loopOn = preset.loopOn;
        loadTransient(preset.transientRef); // a missing sample loads the sound without it
    }
    else
        clearTransient();

    engine.rebuildWaveSets();
}

Preset QuenmoraProcessor::makeCurrentPreset() const
{
    Preset p;
    for (int i = 0; i < qm::kNumParams; ++i)
        p.values[static_cast<size_t>(i)] = rawValues[static_cast<size_t>(i)]->load();
    p.name = currentName;
    p.category = currentCategory;
    p.hasUserWave = hasUserWave || static_cast<int>(p.values[qm::param::wt]) == qm::kUserTable;
    std::copy(userWave.begin(), userWave.end(), p.userWave.begin());
    p.transientRef = transientRef;
    p.transientRate = transientRate;
    p.transientRoot = transientRoot;
    p.loopStart = loopStart;
    p.loopEnd = loopEnd;
    p.loopOn = loopOn;
    return p;
}

juce::String QuenmoraProcessor::loadTransient(const juce::String& ref)
{
    juce::String error;
    auto transient = openTransient(ref, error);
    if (transient == nullptr)
    {
        clearTransient();
        return error;
    }
    transientRef = juce::String(transient->ref);

    // The sound's settings win over the sample's own where it has them.
    const int n = transient->length();
    if (transientRate <= 0)
        transientRate = transient->sampleRate;
    else
        transient->sampleRate = transientRate;
    if (transientRoot > 0)
        transient->rootKey = transientRoot;
    else
        transientRoot = transient->rootKey; // the sample's own root key, kept with the sound
    if (loopStart < loopEnd)
    {
        transient->loopStart = std::clamp(loopStart, 0, std::max(0, n - 2));
        transient->loopEnd = std::clamp(loopEnd, transient->loopStart + 1, std::max(transient->loopStart + 1, n));
        transient->loopOn = loopOn;
    }
    else
    {
        loopStart = transient->loopStart;
        loopEnd = transient->loopEnd;
        loopOn = transient->loopOn;
    }
    engine.setTransient(std::move(transient));
    return {};
}

void QuenmoraProcessor::clearTransient()
{
    transientRef = {};
    loopOn = false;
    transientRoot = kDefaultTransientRoot;
    transientRate = 0;
    loopStart = 0;
    loopEnd = 0;
    engine.setTransient(nullptr);
}

void QuenmoraProcessor::applyTransientSettings()
{
    const auto current = engine.getTransient();
    if (current == nullptr)
        return;
    auto updated = std::make_shared<qm::Transient>(*current);
    const int h = updated->length();
    updated->rootKey = transientRoot;
    if (transientRate > 0)
        updated->sampleRate = transientRate;
    updated->loopStart = std::clamp(loopStart, 0, std::max(0, h - 2));
    updated->loopEnd = loopEnd < 0 ? 0 : std::min(loopEnd, h);
    updated->loopOn = loopOn && loopStart < loopEnd;
    engine.setTransient(std::move(updated));
}

bool QuenmoraProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    if (layouts.inputBuses.size() > 0 && !layouts.getMainInputChannelSet().isDisabled())
        return false;
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

void QuenmoraProcessor::parameterChanged(const juce::String& parameterID, float newValue)
{
    const int i = qm::paramIndex(parameterID.toRawUTF8());
    if (i < 0 || i >= qm::kNumParams)
        return;
    qm::storeSlot(engine.params[i], newValue);
    const bool changesWaveSet = i == qm::param::model || i == qm::param::bits || i == qm::param::wt
                                || i == qm::param::legacy;
    if (changesWaveSet && juce::MessageManager::existsAndIsCurrentThread())
        engine.rebuildWaveSets();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuenmoraProcessor();
}
