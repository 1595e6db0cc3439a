#include "plugin/HostStateChunk.h"

#include "library/PresetText.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace {
constexpr int kStateVersion = 1;
} // namespace

void writeHostStateChunk(const Preset& sound, LibraryPosition position, juce::MemoryBlock& destData)
{
    juce::XmlElement state(kHostStateTag);
    state.setAttribute("version", kStateVersion);
    state.setAttribute("preset", writePresetText(sound));
    state.setAttribute("bank", position.bank);
    state.setAttribute("index", position.index);
    juce::AudioProcessor::copyXmlToBinary(state, destData);
}
