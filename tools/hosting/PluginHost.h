// Loading plug-in binaries through JUCE's own hosting, as a host does: the
// host tests load our built VST3, VST2 and LV2 binaries with it, and the host
// benchmark loads ours and other instruments the same way.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace qm::host {

enum class Format
{
    vst3,
    vst2,
    lv2
};

const char* formatLabel(Format format);

struct PluginLocation
{
    Format format = Format::vst3;
    juce::String fileOrIdentifier; // module path (VST3, VST2) or plug-in URI (LV2)
    juce::String lv2Folder;        // LV2 only: a folder of bundles scanned first; empty = the usual folders
};

// One plug-in type found in a location, ready to create instances of.
class PluginType
{
public:
    // False with a one-line reason when the location holds no plug-in.
    bool find(const PluginLocation& location, juce::String& error);

    std::unique_ptr<juce::AudioPluginInstance> create(double rate, int block, juce::String& error) const;

    const juce::PluginDescription& description() const { return *descriptions[0]; }
    Format format() const { return location.format; }

private:
    PluginLocation location;
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    juce::OwnedArray<juce::PluginDescription> descriptions;
};

// The parameter whose name or identifier equals `nameOrId` exactly; nullptr when none does.
juce::AudioProcessorParameter* findParameter(juce::AudioProcessor& processor, const juce::String& nameOrId);

// The parameters a plug-in declares itself: automatable, without the bypass
// that wrappers add (the VST3 build also lists hidden MIDI controller slots,
// which are not automatable).
juce::Array<juce::AudioProcessorParameter*> ownParameters(juce::AudioProcessor& processor);

// Prepares an instance for stereo output (or mono), no inputs.
bool prepareForOutput(juce::AudioPluginInstance& plugin, double rate, int block, int outputChannels);

} // namespace qm::host
