/*
 * Wraps JUCE's plug-in hosting. PluginType::find makes a fresh format object for the location's
 * format, optionally scans an LV2 folder first, and keeps the descriptions it finds; create then
 * makes instances from the first of them. The free functions work on any processor: looking up a
 * parameter, listing the parameters a plug-in declares itself, and setting an instance's buses,
 * rate and block size before rendering.
 */
#include "tools/hosting/PluginHost.h"

namespace qm::host {

// Any value outside the three formats gives "?".
const char* formatLabel(Format format)
{
    switch (format)
    {
        case Format::vst3: return "VST3";
        case Format::vst2: return "VST2";
        case Format::lv2: return "LV2";
    }
    return "?";
}

namespace {
// Returns nullptr for a value outside the three formats.
std::unique_ptr<juce::AudioPluginFormat> makeFormat(Format format)
{
    switch (format)
    {
        case Format::vst3: return std::make_unique<juce::VST3PluginFormat>();
        case Format::vst2: return std::make_unique<juce::VSTPluginFormat>();
        case Format::lv2: return std::make_unique<juce::LV2PluginFormat>();
    }
    return nullptr;
}
} // namespace

// Each call resets the location and the descriptions and makes a new format object, so nothing
// from an earlier call survives. After a failed find, create reports that there is no type to
// create.
bool PluginType::find(const PluginLocation& where, juce::String& error)
{
    location = where;
    descriptions.clear();
    pluginFormat = makeFormat(location.format);
    if (location.format == Format::lv2 && location.lv2Folder.isNotEmpty())
    {
        // LV2 bundles are found by URI: a relative folder would not make one.
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(location.lv2Folder);
        if (!folder.isDirectory())
        {
            error = "no folder " + location.lv2Folder;
            return false;
        }
        // The folder is scanned recursively before the URI is looked up, so the bundles in it are
        // known by the time findAllTypesForFile asks for the URI.
        pluginFormat->searchPathsForPlugins(juce::FileSearchPath(folder.getFullPathName()), true, false);
    }
    pluginFormat->findAllTypesForFile(descriptions, location.fileOrIdentifier);
    if (descriptions.isEmpty())
    {
        error = juce::String("no ") + formatLabel(location.format) + " plug-in found in " + location.fileOrIdentifier;
        return false;
    }
    return true;
}

std::unique_ptr<juce::AudioPluginInstance> PluginType::create(double rate, int block, juce::String& error) const
{
    if (pluginFormat == nullptr || descriptions.isEmpty())
    {
        error = "no plug-in type to create";
        return nullptr;
    }
    // When a location holds several types, only the first description is used.
    return pluginFormat->createInstanceFromDescription(*descriptions[0], rate, block, error);
}

// Parameters are checked in the processor's order, name before identifier, so the first parameter
// matching either one wins. Names are read up to 256 characters, and only hosted parameters carry
// an identifier to compare.
juce::AudioProcessorParameter* findParameter(juce::AudioProcessor& processor, const juce::String& nameOrId)
{
    for (auto* parameter : processor.getParameters())
    {
        if (parameter->getName(256) == nameOrId)
            return parameter;
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
            if (withId->getParameterID() == nameOrId)
                return parameter;
    }
    return nullptr;
}

juce::Array<juce::AudioProcessorParameter*> ownParameters(juce::AudioProcessor& processor)
{
    juce::Array<juce::AudioProcessorParameter*> own;
    for (auto* parameter : processor.getParameters())
        if (parameter->isAutomatable() && !parameter->getName(64).equalsIgnoreCase("Bypass"))
            own.add(parameter);
    return own;
}

bool prepareForOutput(juce::AudioPluginInstance& plugin, double rate, int block, int outputChannels)
{
    auto layout = plugin.getBusesLayout();
    // Every input bus is switched off, and only the first output bus is changed. One channel makes
    // it mono and any other count makes it stereo, so a count of 6 gives stereo.
    for (auto& input : layout.inputBuses)
        input = juce::AudioChannelSet::disabled();
    if (layout.outputBuses.isEmpty())
        return false;
    layout.outputBuses.getReference(0) =
        outputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    // Returns false when the instance rejects the layout, and the instance is then left
    // unprepared.
    if (!plugin.setBusesLayout(layout))
        return false;
    // In this order: JUCE's VST3 hosting skips a prepare whose rate and block
    // size it already reports, so setting them first would hide a change
    // from an active instance. Its LV2 hosting does not set them itself.
    plugin.prepareToPlay(rate, block);
    plugin.setRateAndBufferSizeDetails(rate, block);
    return true;
}

} // namespace qm::host
