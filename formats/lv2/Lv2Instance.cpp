/*
 * Hosts the JUCE processor as one LV2 plug-in instance. create checks the host's features and
 * builds the instance, and connect records the port buffers. Each run applies changed control
 * ports, gathers MIDI and transport from the event sequence, renders in parts no longer than the
 * announced maximum block, advances the play head and posts a state-changed notice. save and
 * restore pass the processor's chunk as text under one state key, and a restore marks the ports'
 * present values as seen so they do not override the restored sound.
 */
#include "formats/lv2/Lv2Instance.h"

#include "formats/lv2/Lv2AtomUtil.h"
#include "formats/lv2/Lv2Features.h"
#include "formats/lv2/Lv2PortLayout.h"
#include "formats/lv2/Lv2StateText.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qm::lv2 {

namespace {

// Used when the host does not say how long its blocks get; longer blocks
// are rendered in parts of this length.
constexpr int kFallbackMaxBlock = 4096;
// Caps the host's announced maximum, which sizes both the processor's preparation and the spare
// buffer.
constexpr int kLongestBlock = 1 << 16;
// Reserved in both MIDI buffers up front so that adding a block's events on the audio thread does
// not usually need to grow them.
constexpr int kMidiBytesReserved = 8192;

int hostMaxBlock(const LV2_Feature* const* features, const LV2_URID_Map& map)
{
    const auto* length =
        static_cast<const int32_t*>(optionValue(features, map.map(map.handle, LV2_BUF_SIZE__maxBlockLength),
                                                map.map(map.handle, LV2_ATOM__Int), sizeof(int32_t)));
    // A missing or non-positive option gives 4096; e.g. 100000 is cut to 65536.
    return length != nullptr && *length > 0 ? std::min<int>(*length, kLongestBlock) : kFallbackMaxBlock;
}

std::unique_ptr<juce::AudioProcessor> createProcessor()
{
    // Every bus the processor declares is made active before it is prepared.
    auto processor = juce::createPluginFilterOfType(juce::AudioProcessor::wrapperType_LV2);
    processor->enableAllBuses();
    return processor;
}

} // namespace

Lv2Instance* Lv2Instance::create(double sampleRate, const LV2_Feature* const* features)
{
    const auto* map = static_cast<const LV2_URID_Map*>(featureData(features, LV2_URID__map));
    // Nothing can be mapped without a URID map, and the play head divides by the rate, so either
    // lack ends instantiation.
    if (map == nullptr || sampleRate <= 0.0)
        return nullptr;
    // Exceptions, such as the one ControlPortInput throws when the parameters do not match the
    // table, must not cross the C interface; the host gets nullptr instead.
    try
    {
        return new Lv2Instance(sampleRate, hostMaxBlock(features, *map), *map);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "Quenmora: %s\n", e.what());
        return nullptr;
    }
}

// Members initialise in declaration order: the JUCE initialiser and message thread come first,
// then the processor, then controls, which binds the processor's parameters.
Lv2Instance::Lv2Instance(double sampleRate, int maxBlockLength, const LV2_URID_Map& hostMap)
    : map(hostMap)
    , processor(createProcessor)
    , controls(*processor)
    , playHead(map, sampleRate)
    , maxBlock(maxBlockLength)
{
    auto id = [this](const char* uri) { return map.map(map.handle, uri); };
    midiEvent = id(LV2_MIDI__MidiEvent);
    atomString = id(LV2_ATOM__String);
    atomSequence = id(LV2_ATOM__Sequence);
    // The state key is the plug-in URI plus the suffix, mapped once so save and restore pass an
    // integer.
    stateKey = id((juce::String(QUENMORA_LV2_URI) + kStateSuffix).toRawUTF8());
    stateChangedType = id(LV2_STATE__StateChanged);
    lv2_atom_forge_init(&forge, &map);

    processor->setPlayHead(&playHead);
    // The capped maxBlock is also the longest part render ever hands to the processor.
    processor->setRateAndBufferSizeDetails(sampleRate, maxBlock);
    processor->prepareToPlay(sampleRate, maxBlock);
    midi.ensureSize(kMidiBytesReserved);
    midiPart.ensureSize(kMidiBytesReserved);
    spare.setSize(2, maxBlock);
    // Listening lets program and non-parameter state changes reach the notify port; the destructor
    // removes the listener first.
    processor->addListener(this);
}

Lv2Instance::~Lv2Instance()
{
    processor->removeListener(this);
    processor->releaseResources();
    processor->setPlayHead(nullptr);
}

void Lv2Instance::connect(uint32_t port, void* data)
{
    switch (port)
    {
        case kEventsIn: events = static_cast<const LV2_Atom_Sequence*>(data); break;
        case kNotifyOut: notify = static_cast<LV2_Atom_Sequence*>(data); break;
        case kOutLeft: outputs[0] = static_cast<float*>(data); break;
        case kOutRight: outputs[1] = static_cast<float*>(data); break;
        case kFreeWheeling: freeWheeling = static_cast<const float*>(data); break;
        case kEnabled: enabled = static_cast<const float*>(data); break;
        case kLatency: latency = static_cast<float*>(data); break;
        default:
            // Ports past the fixed ones and below kPortCount are parameters; any other index is
            // ignored.
            if (port < kPortCount)
                controls.connect(parameterRow(port), static_cast<const float*>(data));
            break;
    }
}

void Lv2Instance::readEvents(int samples)
{
    midi.clear();
    // Events are read only from a well-formed sequence; otherwise the block runs without MIDI and
    // the play head keeps its last position.
    if (events == nullptr || events->atom.type != atomSequence || events->atom.size < sizeof(LV2_Atom_Sequence_Body))
        return;
    for (const LV2_Atom_Event* event = lv2_atom_sequence_begin(&events->body);
         !lv2_atom_sequence_is_end(&events->body, events->atom.size, event); event = lv2_atom_sequence_next(event))
    {
        if (event->body.type == midiEvent)
        {
            // Event times are clamped into the block, e.g. frame 300 in a 256-sample block lands
            // on 255 and a negative one on 0; with no samples every event lands at 0.
            const int offset = static_cast<int>(std::clamp<int64_t>(event->time.frames, 0, std::max(0, samples - 1)));
            midi.addEvent(LV2_ATOM_BODY_CONST(&event->body), static_cast<int>(event->body.size), offset);
        }
        else
        {
            // Every non-MIDI event goes to the play head, which ignores anything but time:Position
            // objects.
            playHead.read(event->body);
        }
    }
}

void Lv2Instance::render(int samples)
{
    // An enabled port below 0.5 means the host bypasses the plug-in; an unconnected port counts as
    // enabled.
    const bool bypassed = enabled != nullptr && *enabled < 0.5f;
    // Only suspendProcessing takes this lock elsewhere: a block that finds
    // it held is silence rather than a wait on the audio thread.
    const juce::ScopedTryLock lock(processor->getCallbackLock());
    const bool suspended = !lock.isLocked() || processor->isSuspended();
    // A block of no samples still carries its events.
    for (int start = 0; start < samples || start == 0; start += maxBlock)
    {
        // E.g. 10000 samples with maxBlock 4096 run as 4096, 4096 and 1808; a block of no samples
        // runs once with length 0.
        const int length = std::min(maxBlock, samples - start);
        // Outputs the host left unconnected are written to the spare buffer,
        // which holds one announced block.
        float* channels[2];
        for (int c = 0; c < 2; ++c)
            channels[c] = outputs[c] != nullptr ? outputs[c] + start : spare.getWritePointer(c);
        if (suspended)
        {
            for (float* channel : channels)
                std::fill(channel, channel + length, 0.0f);
            continue;
        }
        juce::AudioBuffer<float> audio(channels, 2, length);
        // A block longer than the host announced: its events go with the
        // part they fall in.
        if (length != samples)
        {
            midiPart.clear();
            // Copies the events in [start, start + length) and shifts them to the part's own
            // start, e.g. an event at 5000 becomes 904 in the second part of 4096.
            midiPart.addEvents(midi, start, length, -start);
        }
        auto& events = length == samples ? midi : midiPart;
        if (bypassed)
            processor->processBlockBypassed(audio, events);
        else
            processor->processBlock(audio, events);
    }
}

void Lv2Instance::run(uint32_t samples)
{
    controls.applyHostChanges();
    // Capped at 2^30 so the length fits an int with room for the part loop's additions.
    const int length = static_cast<int>(std::min<uint32_t>(samples, 1u << 30));
    readEvents(length);
    // A freewheeling value above 0.5 switches the processor to non-realtime; the setter runs only
    // when the mode changes.
    const bool offline = freeWheeling != nullptr && *freeWheeling > 0.5f;
    if (offline != processor->isNonRealtime())
        processor->setNonRealtime(offline);
    render(length);
    // The play head advances after rendering, so the block saw the position at its start.
    playHead.advance(length);
    if (latency != nullptr)
        *latency = 0.0f;
    writeNotifications();
}

void Lv2Instance::writeNotifications()
{
    if (notify == nullptr)
        return;
    // On entry the notify buffer's atom size holds its capacity; the forge writes the sequence
    // over it.
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<uint8_t*>(notify), notify->atom.size);
    LV2_Atom_Forge_Frame sequence;
    // A zero return means not even the sequence header fits, so nothing is written.
    if (lv2_atom_forge_sequence_head(&forge, &sequence, 0) == 0)
        return;
    // exchange clears the flag as it reads it, so each change raised by the listener is reported
    // once.
    if (stateChanged.exchange(false))
    {
        LV2_Atom_Forge_Frame object;
        // The object is closed only when both its time stamp and its header fitted.
        if (lv2_atom_forge_frame_time(&forge, 0) != 0
            && lv2_atom_forge_object(&forge, &object, 0, stateChangedType) != 0)
            lv2_atom_forge_pop(&forge, &object);
    }
    lv2_atom_forge_pop(&forge, &sequence);
}

void Lv2Instance::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details)
{
    // Only program and non-parameter state changes raise the flag; parameters reach the host
    // through their ports.
    if (details.programChanged || details.nonParameterStateChanged)
        stateChanged.store(true);
}

LV2_State_Status Lv2Instance::save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    juce::MemoryBlock chunk;
    processor->getStateInformation(chunk);
    const auto text = encodeStateText(chunk);
    // The text is stored with its terminating null as a plain, portable value.
    return store(handle, stateKey, text.toRawUTF8(), text.getNumBytesAsUTF8() + 1, atomString,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2Instance::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    size_t size = 0;
    uint32_t type = 0, flags = 0;
    const void* data = retrieve(handle, stateKey, &size, &type, &flags);
    if (data == nullptr)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != atomString)
        return LV2_STATE_ERR_BAD_TYPE;
    const auto chunk = decodeStateText(static_cast<const char*>(data), size);
    // decodeStateText yields nothing for text it cannot read.
    if (!chunk)
        return LV2_STATE_ERR_UNKNOWN; // the sound stays as it is
    processor->setStateInformation(chunk->getData(), static_cast<int>(chunk->getSize()));
    // Ports still holding values from before the restore would otherwise overwrite the restored
    // parameters on the next run.
    controls.takePortsAsSeen();
    return LV2_STATE_SUCCESS;
}

} // namespace qm::lv2
