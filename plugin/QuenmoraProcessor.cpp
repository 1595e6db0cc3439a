/*
 * Holds the synth's parameter tree, engine, sound library, A/B slots and undo history, and keeps
 * them in step. Parameter values travel from the tree's raw atomics into the engine's slots in two
 * ways: a copy at the start of every block, and the listener callback when a value changes. Preset
 * loads go through setParameterValues, which tells the host of each change and also writes the
 * slot. The library place of the sound is kept by bank and preset name and is looked up again
 * after the library changes. Loads in the constructor and in state restore run inside an
 * Unrecorded scope, and restore then clears the history.
 */
#include "plugin/QuenmoraProcessor.h"

#include "engine/frame/ParamSlots.h"
#include "library/PresetText.h"
#include "library/SettingsFileCap.h"
#include "library/Transients.h"
#include "plugin/HostStateChunk.h"
#include "plugin/MidiDispatch.h"
#include "plugin/ParameterLayout.h"
#include "plugin/StateChunkXml.h"
#include "ui/editor/QuenmoraEditor.h"
#include "wavetables/WaveInterpolation.h"

#include <algorithm>

namespace qm {

namespace {
// Used when the host gives no play head, no position or no tempo.
constexpr double kDefaultTempo = 120.0;
constexpr double kTailSeconds = 4.0;
// The engine and the mono scratch are always prepared for at least this many samples; a host that
// promises 16 still gets 32.
constexpr int kMinPrepareBlock = 32;
// Wheel moves from the editor are added to the block's MIDI on channel 1.
constexpr int kWheelChannel = 1;
constexpr int kLastMidiChannel = 16;

// The settings file writes changes this long after the last one.
constexpr int kSettingsSaveDelayMs = 3000;
const char* const kMidiLearnKey = "midiLearn";
} // namespace

QuenmoraProcessor::QuenmoraProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true))
    , parameters(*this, nullptr, "Quenmora", qm::createParameterLayout())
{
    // Each raw pointer is cached so the audio thread reads values without a string lookup, and
    // each engine slot starts at the layout's default before any preset is loaded.
    for (int i = 0; i < qm::kNumParams; ++i)
    {
        const char* id = qm::paramDefs[i].id;
        rawValues[static_cast<size_t>(i)] = parameters.getRawParameterValue(id);
        parameters.addParameterListener(id, this);
        qm::storeSlot(engine.params[i], rawValues[static_cast<size_t>(i)]->load());
    }

    auto& preferences = getSettings();
    // Both stored values are clamped by their setters, so a damaged settings file cannot put them
    // out of range.
    setMidiChannel(preferences.getIntValue("midiChannel", 0));
    setVelocityCurve(preferences.getIntValue("velCurve", 1));
    midiLearn.setAssignments(readControllerAssignments(preferences.getValue(kMidiLearnKey)));
    // Every change of learned controllers is written straight back to the settings file.
    midiLearn.onPlayerChange = [this] {
        getSettings().setValue(kMidiLearnKey, writeControllerAssignments(midiLearn.assignments()));
    };

    {
        // The first sound is loaded quietly, and the history starts watching only afterwards.
        const SoundHistory::Unrecorded quiet(history);
        selectPreset(0, 0); // a fresh instance plays the first factory sound
    }
    history.watch(*this);
}

QuenmoraProcessor::~QuenmoraProcessor()
{
    // Removes every listener the constructor added, one per row.
    for (int i = 0; i < qm::kNumParams; ++i)
        parameters.removeParameterListener(qm::paramDefs[i].id, this);
}

const juce::String QuenmoraProcessor::getName() const { return "Quenmora"; }

void QuenmoraProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Values are copied before prepare so the engine prepares with the current sound.
    snapshotParameters();
    const int maxBlock = std::max(kMinPrepareBlock, maximumExpectedSamplesPerBlock);
    // The scratch stands in for the right channel on a mono bus; sizing it here keeps processBlock
    // from allocating.
    monoScratch.assign(static_cast<size_t>(maxBlock), 0.0f);
    engine.prepare(sampleRate, maxBlock);
    screenKeyboard.reset();
}

void QuenmoraProcessor::releaseResources() {}

void QuenmoraProcessor::snapshotParameters()
{
    // Relaxed loads are enough here because each slot is an independent value read once per block.
    for (int i = 0; i < qm::kNumParams; ++i)
        qm::storeSlot(engine.params[i], rawValues[static_cast<size_t>(i)]->load(std::memory_order_relaxed));
}

double QuenmoraProcessor::hostTempo()
{
    // Any missing link in the chain falls back to 120 BPM.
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

    screenKeyboard.processBlock(midi);
    // exchange(false) consumes the flag, so each wheel move is added once, at sample 0; moves
    // between two blocks only leave their last value.
    if (modWheelPending.exchange(false))
        midi.addEvent(juce::MidiMessage::controllerEvent(kWheelChannel, qm::kControllerModWheel, modWheelValue.load()),
                      0);
    if (pitchWheelPending.exchange(false))
        midi.addEvent(juce::MidiMessage::pitchWheel(kWheelChannel, pitchWheelValue.load()), 0);

    // The per-block copy catches values that reach the tree without a listener call.
    snapshotParameters();
    midiLearn.reapplyPending();
    const double tempo = hostTempo();

    // A call without outputs still delivers its MIDI, so no note-off is lost.
    float* left = channels >= 1 ? buffer.getWritePointer(0) : nullptr;
    // On a mono bus the right channel is rendered into the scratch and discarded, so the engine
    // always gets two pointers.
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

    // Channel and curve are read once, so one block uses one setting even when the editor changes
    // it mid-block.
    const int channel = midiChannel.load(std::memory_order_relaxed);
    const auto curve = static_cast<qm::VelocityCurve>(velocityCurve.load(std::memory_order_relaxed));
    mpe.sync(engine);
    // The block is rendered in pieces between MIDI events, so each event takes effect at its own
    // sample position rather than at the start of the block.
    qm::splitBlockAtEvents(
        midi, n,
        [&](int start, int length) {
            if (left != nullptr)
                engine.renderBlock(left + start, right + start, length, tempo);
        },
        [&](const juce::MidiMessage& m) {
            // A learned controller moves its parameter on any channel; the
            // zone's master channel is channel 1, whatever the instance
            // listens to otherwise.
            const bool zone = mpe.zoneActive();
            // The order matters: a learned controller takes the message first, MPE handling
            // second, and only what neither consumed reaches the normal dispatch.
            if (midiLearn.handleController(m, zone ? 0 : channel) || mpe.handle(m, curve, engine))
                return;
            qm::dispatchMidiEvent(m, zone ? MpeInput::kMasterChannel : channel, curve, engine);
        });

    // Channels beyond the stereo pair are cleared so they carry no leftover host data.
    for (int ch = 2; ch < channels; ++ch)
        buffer.clear(ch, 0, n);
    // The instance produces no MIDI, so the incoming events are dropped after use.
    midi.clear();
}

double QuenmoraProcessor::getTailLengthSeconds() const { return kTailSeconds; }
bool QuenmoraProcessor::acceptsMidi() const { return true; }
bool QuenmoraProcessor::producesMidi() const { return false; }
bool QuenmoraProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* QuenmoraProcessor::createEditor() { return new ui::QuenmoraEditor(*this); }

bool QuenmoraProcessor::hasEditor() const { return true; }

// There is only one program; its name is the current sound's name.
int QuenmoraProcessor::getNumPrograms() { return 1; }
int QuenmoraProcessor::getCurrentProgram() { return 0; }
void QuenmoraProcessor::setCurrentProgram(int) {}
const juce::String QuenmoraProcessor::getProgramName(int) { return sound.name; }
void QuenmoraProcessor::changeProgramName(int, const juce::String&) {}

void QuenmoraProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // The state is the current preset's text plus its library place; every attribute added below
    // is optional.
    auto state = hostStateElement(makeCurrentPreset(), { sound.position, sound.bankName, sound.presetName });
    // The A/B slots belong to the instance, not to the sound; an instance
    // that never compared stores what it always did.
    if (activeSlot != 0)
        state.setAttribute("slot", "B");
    // MPE is written only when on; restore reads a missing attribute as off.
    if (mpe.isOn())
        state.setAttribute("mpe", 1);
    if (otherSlotHeld)
    {
        state.setAttribute("otherPreset", writePresetText(otherSlot.preset));
        state.setAttribute("otherBank", otherSlot.place.position.bank);
        state.setAttribute("otherIndex", otherSlot.place.position.index);
        state.setAttribute("otherBankName", otherSlot.place.bankName);
        state.setAttribute("otherPresetName", otherSlot.place.presetName);
    }
    tuning.writeState(state);
    if (const auto learned = midiLearn.assignments(); !learned.empty())
        state.setAttribute(kMidiLearnKey, writeControllerAssignments(learned));
    // The XML is written in JUCE's binary form, which setStateInformation reads back.
    copyXmlToBinary(state, destData);
}

// Anything but a complete state of ours leaves the sound as it is.
void QuenmoraProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;
    const auto xml = readStateChunkXml(data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName(kHostStateTag) || !xml->hasAttribute("preset"))
        return;
    std::vector<Preset> presets;
    // The text is read as a bank, and only its first preset is used.
    if (!readBankText(xml->getStringAttribute("preset"), presets) || presets.empty())
        return;
    const SoundHistory::Unrecorded quiet(history);
    // Bank and index default to 0 when absent.
    const LibraryPosition stored { xml->getIntAttribute("bank", 0), xml->getIntAttribute("index", 0) };
    if (xml->hasAttribute("bankName"))
    {
        // The user's banks may be listed in another order on this machine.
        sound.bankName = xml->getStringAttribute("bankName");
        sound.presetName = xml->getStringAttribute("presetName");
        // The names are matched in this machine's library, with the stored position only as a
        // hint.
        findPositionAgain(stored);
    }
    else
    {
        // A state from before the names were kept: the position is taken as
        // it is, even when it names no preset here.
        setPosition(stored);
        // setPosition clears the position when it is out of range; this line puts the stored one
        // back, so an old state keeps its numbers even without a match.
        sound.position = stored;
    }
    // The preset is loaded after the place is settled.
    loadPreset(presets.front());
    // The A/B state is reset first, so a state without another slot never keeps the previous one.
    readOtherSlot(*xml);
    mpe.setOn(xml->getBoolAttribute("mpe", false));
    tuning.readState(*xml);
    midiLearn.setAssignments(readControllerAssignments(xml->getStringAttribute(kMidiLearnKey)));
    // Cleared after every load, so nothing of the restore can be undone.
    history.clear(); // a restored project starts a new history
}

void QuenmoraProcessor::setMidiChannel(int channel)
{
    // 0..16, e.g. 20 becomes 16 and -3 becomes 0.
    midiChannel.store(std::clamp(channel, 0, kLastMidiChannel), std::memory_order_relaxed);
}

void QuenmoraProcessor::setVelocityCurve(int curve)
{
    // Kept between 0 and the last curve, hard.
    velocityCurve.store(std::clamp(curve, 0, static_cast<int>(qm::VelocityCurve::hard)), std::memory_order_relaxed);
}

juce::PropertiesFile& QuenmoraProcessor::getSettings()
{
    // Created on first use and kept; the file is capped before JUCE opens it.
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
    // The step is opened before the range checks, so a call that is out of range returns without
    // changing the sound.
    const SoundHistory::Step step(history);
    if (bank < 0 || bank >= static_cast<int>(library.banks.size()))
        return;
    const auto& presets = library.banks[static_cast<size_t>(bank)].presets;
    if (index < 0 || index >= static_cast<int>(presets.size()))
        return;
    setPosition({ bank, index });
    loadPreset(presets[static_cast<size_t>(index)]);
}

void QuenmoraProcessor::stepPreset(int delta)
{
    const int banks = static_cast<int>(library.banks.size());
    if (banks == 0)
        return;
    auto size = [this](int bank) { return static_cast<int>(library.banks[static_cast<size_t>(bank)].presets.size()); };
    // Walks the banks with wrap-around and skips empty ones. Sizes [3,0,2] from (0,2) with +1: r=3
    // overruns bank 0, bank 1 is empty, so (2,0) is chosen. From (2,0) with -1: r=-1 steps back to
    // bank 1, which is empty, and then to (0,2). An overshoot of more than one bank lands on the
    // first preset of the next non-empty bank. After banks+1 tries without a match nothing
    // changes.
    int r = sound.position.index + delta;
    // A position of -1 (no place) starts the walk from bank 0.
    int c = std::clamp(sound.position.bank, 0, banks - 1);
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

void QuenmoraProcessor::setParameterValues(const PresetValues& values, bool onlyChanged)
{
    for (int i = 0; i < qm::kNumParams; ++i)
    {
        const float value = values[static_cast<size_t>(i)];
        // The comparison is exact, so only values that differ are sent and the host hears of no
        // others.
        if (onlyChanged && rawValues[static_cast<size_t>(i)]->load() == value)
            continue;
        if (auto* parameter = parameters.getParameter(qm::paramDefs[i].id))
        {
            // Each value is sent as its own gesture, so a host records it like a user move.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
            parameter->endChangeGesture();
        }
        // The slot is written here too, so the engine has the value even when no parameter with
        // that ID is found.
        qm::storeSlot(engine.params[i], value);
    }
}

void QuenmoraProcessor::loadPreset(const Preset& preset)
{
    const SoundHistory::Step step(history);
    // Values come first; wave sets are rebuilt last, once the parameters, user wave and sample are
    // all in place.
    setParameterValues(preset.values, false);
    setCurrentName(preset.name);
    sound.category = preset.category;

    if (preset.hasUserWave)
    {
        sound.userWave = preset.userWave;
        sound.hasUserWave = true;
        engine.setUserWave(sound.userWave.data());
    }
    else
        sound.hasUserWave = false; // the bytes stay for the next drawing

    if (preset.transientRef.isNotEmpty())
    {
        // The sound's sample settings are set before the load, so the load keeps them over the
        // sample's own.
        auto& transient = sound.transient;
        transient.root = preset.transientRoot;
        transient.rate = preset.transientRate;
        transient.loopStart = preset.loopStart;
        transient.loopEnd = preset.loopEnd;
        transient.loopOn = preset.loopOn;
        // A missing sample loads the sound without it; the editor and the
        // command line tell about it.
        if (loadTransientWithSettings(preset.transientRef).isNotEmpty())
            sound.missingTransient = preset.transientRef;
    }
    else
        clearTransient();

    engine.rebuildWaveSets();
}

void QuenmoraProcessor::setCurrentName(const juce::String& name)
{
    const SoundHistory::Step step(history);
    // The host's display is updated only when the name really changes.
    if (name == sound.name)
        return;
    sound.name = name;
    updateHostDisplay(ChangeDetails().withProgramChanged(true));
}

Preset QuenmoraProcessor::makeCurrentPreset() const
{
    Preset p;
    for (int i = 0; i < qm::kNumParams; ++i)
        p.values[static_cast<size_t>(i)] = rawValues[static_cast<size_t>(i)]->load();
    p.name = sound.name;
    p.category = sound.category;
    // A sound whose wavetable row selects the user table is saved with its wave, even when no wave
    // was set.
    p.hasUserWave = sound.hasUserWave || static_cast<int>(p.values[qm::param::wt]) == qm::kUserTable;
    p.userWave = sound.userWave;
    const auto& transient = sound.transient;
    p.transientRef = transient.ref;
    p.transientRate = transient.rate;
    p.transientRoot = transient.root;
    p.loopStart = transient.loopStart;
    p.loopEnd = transient.loopEnd;
    p.loopOn = transient.loopOn;
    return p;
}

SoundLibrary::Placement QuenmoraProcessor::saveSoundAs(const juce::String& name, const juce::String& category,
                                                       int targetBank)
{
    Preset preset = makeCurrentPreset();
    preset.name = name;
    preset.category = category;
    const auto placement = library.savePresetAs(targetBank, std::move(preset));
    const auto& position = placement.position;
    // A negative bank means nothing was saved, and the current sound keeps its place.
    if (position.bank < 0)
        return placement;
    // The name and category are taken from what the library stored, which may differ from what was
    // asked for.
    const Preset& stored =
        library.banks[static_cast<size_t>(position.bank)].presets[static_cast<size_t>(position.index)];
    setCurrentName(stored.name);
    sound.category = stored.category;
    setPosition(position);
    return placement;
}

bool QuenmoraProcessor::deletePreset(int bank, int index)
{
    if (!library.deletePreset(bank, index))
        return false;
    // Deleting the playing preset leaves the sound with no place and no names.
    if (sound.position == LibraryPosition { bank, index })
        setPosition({ -1, -1 }); // not to another preset of the same name
    else
        findPositionAgain(positionAfterPresetRemoved(sound.position, { bank, index }));
    return true;
}

bool QuenmoraProcessor::deleteBank(int bank)
{
    if (!library.deleteBank(bank))
        return false;
    findPositionAgain(positionAfterBankRemoved(sound.position, bank));
    return true;
}

juce::String QuenmoraProcessor::renameBank(int bank, const juce::String& name)
{
    // An empty string means the rename succeeded; otherwise the text gives the reason.
    if (const auto refusal = library.renameRefusal(bank, name); refusal.isNotEmpty())
        return refusal;
    // Taken before the rename, while the bank number still refers to the bank being renamed.
    const bool current = bank == sound.position.bank;
    if (!library.renameBank(bank, name))
        return "The bank could not be written under its new name.";
    if (current)
        sound.bankName = library.banks[static_cast<size_t>(bank)].name;
    return {};
}

void QuenmoraProcessor::rescanLibrary()
{
    library.rescan();
    findPositionAgain(sound.position);
}

// Switching the slots twice gives back what was there: the undo step and its
// redo are the same swap.
class QuenmoraProcessor::SlotSwap : public juce::UndoableAction
{
public:
    explicit SlotSwap(QuenmoraProcessor& owner) : processor(owner) {}
    bool perform() override
    {
        processor.swapSlots();
        return true;
    }
    bool undo() override { return perform(); }
    // Each swap counts as one unit of the history's size.
    int getSizeInUnits() override { return 1; }

private:
    QuenmoraProcessor& processor;
};

void QuenmoraProcessor::switchSlot()
{
    // On the first switch both slots hold the same sound, so only the active letter changes.
    if (!otherSlotHeld)
        copySlotToOther(); // the other slot starts as a copy of this one
    history.perform(new SlotSwap(*this));
}

void QuenmoraProcessor::copySlotToOther()
{
    otherSlot = takeSnapshot();
    otherSlotHeld = true;
}

void QuenmoraProcessor::swapSlots()
{
    // The sound is captured before the other slot is loaded; that load runs quietly so the
    // SlotSwap stays the single history entry.
    SoundSnapshot current = takeSnapshot();
    {
        const SoundHistory::Unrecorded quiet(history);
        putSnapshot(otherSlot);
    }
    otherSlot = std::move(current);
    activeSlot = 1 - activeSlot;
}

void QuenmoraProcessor::readOtherSlot(const juce::XmlElement& state)
{
    // The active letter and the held flag are always reset, so a state without another slot leaves
    // the instance without one.
    activeSlot = state.getStringAttribute("slot") == "B" ? 1 : 0;
    otherSlotHeld = false;
    std::vector<Preset> presets;
    if (!readBankText(state.getStringAttribute("otherPreset"), presets) || presets.empty())
        return;
    otherSlot.preset = presets.front();
    // Bank and index default to -1, no place.
    otherSlot.place = { { state.getIntAttribute("otherBank", -1), state.getIntAttribute("otherIndex", -1) },
                        state.getStringAttribute("otherBankName"),
                        state.getStringAttribute("otherPresetName") };
    otherSlotHeld = true;
}

SoundSnapshot QuenmoraProcessor::takeSnapshot() const
{
    return { makeCurrentPreset(), { sound.position, sound.bankName, sound.presetName } };
}

void QuenmoraProcessor::putSnapshot(const SoundSnapshot& snapshot)
{
    // Where only parameter values differ, only those are set: a host hears of
    // the parameters that move and of no others.
    Preset valuesOnly = makeCurrentPreset();
    // The current preset with only the snapshot's values is compared by text; when it equals the
    // snapshot, name, wave and sample match and the values alone are set.
    valuesOnly.values = snapshot.preset.values;
    if (writePresetText(valuesOnly) == writePresetText(snapshot.preset))
        setParameterValues(snapshot.preset.values, true);
    else
        loadPreset(snapshot.preset);
    sound.bankName = snapshot.place.bankName;
    sound.presetName = snapshot.place.presetName;
    findPositionAgain(snapshot.place.position); // the library may have changed since
}

void QuenmoraProcessor::setPosition(LibraryPosition position)
{
    const auto& banks = library.banks;
    // A place counts only when both bank and index fall within the library; otherwise the position
    // becomes (-1,-1) and both names are cleared.
    const bool inBank = position.bank >= 0 && position.bank < static_cast<int>(banks.size()) && position.index >= 0
        && position.index < static_cast<int>(banks[static_cast<size_t>(position.bank)].presets.size());
    if (!inBank)
    {
        sound.position = { -1, -1 };
        sound.bankName = sound.presetName = {};
        return;
    }
    const Bank& bank = banks[static_cast<size_t>(position.bank)];
    sound.position = position;
    sound.bankName = bank.name;
    sound.presetName = bank.presets[static_cast<size_t>(position.index)].name;
}

void QuenmoraProcessor::findPositionAgain(LibraryPosition hint)
{
    // A sound without a bank name has no place; otherwise the library looks it up by bank and
    // preset name, starting from the hint.
    if (sound.bankName.isEmpty())
    {
        sound.position = { -1, -1 };
        return;
    }
    setPosition(library.find(sound.bankName, sound.presetName, hint));
}

juce::String QuenmoraProcessor::loadTransientFile(const juce::String& ref)
{
    const SoundHistory::Step step(history);
    // Root and rate 0 and no loop: the sample's own (a file's unity note) are taken.
    auto& transient = sound.transient;
    // Zero rate and root and an empty loop make the load below take the sample's own values.
    transient.rate = 0;
    transient.root = 0;
    transient.loopStart = 0;
    transient.loopEnd = 0;
    transient.loopOn = false;
    return loadTransientWithSettings(ref);
}

juce::String QuenmoraProcessor::loadTransientWithSettings(const juce::String& ref)
{
    // Returns empty on success or the error text; on failure the sound loses its sample.
    juce::String error;
    auto sample = openTransient(ref, error);
    if (sample == nullptr)
    {
        clearTransient();
        return error;
    }
    auto& transient = sound.transient;
    transient.ref = juce::String(sample->ref);
    sound.missingTransient = {};

    // The sound's settings win over the sample's own where it has them.
    const int n = sample->length();
    // A rate of 0 or less takes the sample's rate; any other rate overrides it.
    if (transient.rate <= 0)
        transient.rate = sample->sampleRate;
    else
        sample->sampleRate = transient.rate;
    if (transient.root > 0)
        sample->rootKey = transient.root;
    else
        transient.root = sample->rootKey; // the sample's own root key, kept with the sound
    // The sound's loop is used only when start < end. With 1000 frames and a loop of 1200..1500,
    // the start is clamped to 998 and the end to 1000.
    if (transient.loopStart < transient.loopEnd)
    {
        sample->loopStart = std::clamp(transient.loopStart, 0, std::max(0, n - 2));
        sample->loopEnd = std::clamp(transient.loopEnd, sample->loopStart + 1, std::max(sample->loopStart + 1, n));
        sample->loopOn = transient.loopOn;
    }
    else
    {
        // Otherwise the sample's own loop is copied into the sound, so it is saved with it.
        transient.loopStart = sample->loopStart;
        transient.loopEnd = sample->loopEnd;
        transient.loopOn = sample->loopOn;
    }
    engine.setTransient(std::move(sample));
    return {};
}

void QuenmoraProcessor::clearTransient()
{
    const SoundHistory::Step step(history);
    // Default settings, so the next load takes a new sample's own values.
    sound.transient = TransientSettings();
    sound.missingTransient = {};
    engine.setTransient(nullptr);
}

void QuenmoraProcessor::setTransientRoot(int key)
{
    const SoundHistory::Step step(history);
    sound.transient.root = key;
    publishTransientSettings();
}

void QuenmoraProcessor::setTransientRate(int hz)
{
    const SoundHistory::Step step(history);
    sound.transient.rate = hz;
    publishTransientSettings();
}

void QuenmoraProcessor::setTransientLoop(int start, int end, bool on)
{
    const SoundHistory::Step step(history);
    auto& transient = sound.transient;
    transient.loopStart = start;
    transient.loopEnd = end;
    transient.loopOn = on;
    publishTransientSettings();
}

void QuenmoraProcessor::setTransientLoopOn(bool on)
{
    const SoundHistory::Step step(history);
    auto& transient = sound.transient;
    transient.loopOn = on;
    // Switching the loop on without a valid range loops the second half, e.g. 500..1000 for 1000
    // frames, when a sample is loaded.
    if (transient.loopStart >= transient.loopEnd)
        if (const auto sample = engine.getTransient())
        {
            const int n = sample->length();
            transient.loopStart = n / 2;
            transient.loopEnd = n;
        }
    publishTransientSettings();
}

void QuenmoraProcessor::publishTransientSettings()
{
    // Nothing is done without a sample; the settings stay in the sound for the next load.
    const auto current = engine.getTransient();
    if (current == nullptr)
        return;
    const auto& transient = sound.transient;
    // A changed copy replaces the engine's sample; the engine's current object is left unchanged.
    auto updated = std::make_shared<qm::Transient>(*current);
    const int h = updated->length();
    updated->rootKey = transient.root;
    if (transient.rate > 0)
        updated->sampleRate = transient.rate;
    updated->loopStart = std::clamp(transient.loopStart, 0, std::max(0, h - 2));
    // Same clamping as on load; a negative end becomes 0, and the loop plays only while the
    // unclamped start is below the end.
    updated->loopEnd = transient.loopEnd < 0 ? 0 : std::min(transient.loopEnd, h);
    updated->loopOn = transient.loopOn && transient.loopStart < transient.loopEnd;
    engine.setTransient(std::move(updated));
}

void QuenmoraProcessor::setUserWave(const qm::UserWave& bytes)
{
    const SoundHistory::Step step(history);
    sound.userWave = bytes;
    engine.setUserWave(sound.userWave.data());
    sound.hasUserWave = true;
}

bool QuenmoraProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    // Accepts no input, or a disabled one, and a mono or stereo output.
    if (layouts.inputBuses.size() > 0 && !layouts.getMainInputChannelSet().isDisabled())
        return false;
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

void QuenmoraProcessor::parameterChanged(const juce::String& parameterID, float newValue)
{
    // Unknown IDs are ignored.
    const int i = qm::paramIndex(parameterID.toRawUTF8());
    if (i < 0 || i >= qm::kNumParams)
        return;
    qm::storeSlot(engine.params[i], newValue);
    const bool changesWaveSet =
        i == qm::param::model || i == qm::param::bits || i == qm::param::wt || i == qm::param::legacy;
    // Model, bits, wavetable and legacy change the wave sets, but these are rebuilt only on the
    // message thread; from any other thread only the slot is written.
    if (changesWaveSet && juce::MessageManager::existsAndIsCurrentThread())
        engine.rebuildWaveSets();
}

} // namespace qm

// Entry point JUCE calls to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new qm::QuenmoraProcessor(); }
