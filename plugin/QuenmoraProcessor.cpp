#include "plugin/QuenmoraProcessor.h"

#include "engine/ParamSlots.h"
#include "plugin/MidiDispatch.h"
#include "plugin/ParameterLayout.h"
#include "wavetables/WaveInterpolation.h"

namespace {
constexpr double kDefaultTempo = 120.0;
constexpr double kTailSeconds = 4.0;
constexpr int kMinPrepareBlock = 32;
constexpr int kWheelChannel = 1;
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
    const auto curve = static_cast<qm::VelocityCurve>(velocityCurve);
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
    // The generic editor serves until the instrument's own panel exists.
    auto* editor = new juce::GenericAudioProcessorEditor(*this);
    editor->setSize(560, 720);
    return editor;
}

bool QuenmoraProcessor::hasEditor() const { return true; }

int QuenmoraProcessor::getNumPrograms() { return 1; }
int QuenmoraProcessor::getCurrentProgram() { return 0; }
void QuenmoraProcessor::setCurrentProgram(int) {}
const juce::String QuenmoraProcessor::getProgramName(int) { return currentName; }
void QuenmoraProcessor::changeProgramName(int, const juce::String&) {}

void QuenmoraProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // The parameter tree as XML until presets define the stored form.
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary(*xml, destData);
}

void QuenmoraProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;
    if (auto xml = getXmlFromBinary(data, sizeInBytes))
        if (xml->hasTagName(parameters.state.getType()))
        {
            parameters.replaceState(juce::ValueTree::fromXml(*xml));
            snapshotParameters();
            engine.rebuildWaveSets();
        }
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
