/*
 * Builds the versioned XML element that holds a sound's preset text and its library place, and
 * serialises it into the host's binary chunk through JUCE's XML-to-binary helper.
 */
#include "plugin/HostStateChunk.h"

#include "library/PresetText.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace qm {

namespace {
constexpr int kStateVersion = 1;
} // namespace

juce::XmlElement hostStateElement(const Preset& sound, const LibraryPlace& place)
{
    juce::XmlElement state(kHostStateTag);
    state.setAttribute("version", kStateVersion);
    state.setAttribute("preset", writePresetText(sound));
    state.setAttribute("bank", place.position.bank);
    state.setAttribute("index", place.position.index);
    // The names are written only for a sound in a bank; bank -1 keeps just the numbers.
    if (place.position.bank >= 0)
    {
        state.setAttribute("bankName", place.bankName);
        state.setAttribute("presetName", place.presetName);
    }
    return state;
}

void writeHostStateChunk(const Preset& sound, const LibraryPlace& place, juce::MemoryBlock& destData)
{
    juce::AudioProcessor::copyXmlToBinary(hostStateElement(sound, place), destData);
}

} // namespace qm
