/*
 * Builds the LV2 preset text for the whole factory library in one pass over banks and sounds. The
 * pass produces manifest entries for each bank and each preset, plus the single preset file
 * holding every preset's port values and state. Each preset's state is the host state chunk of its
 * sound, written with its bank, index and names, and stored in base-64 under the key stateKey
 * gives. Preset and bank URIs are built from the plug-in URI and 1-based positions, so they change
 * when sounds are reordered.
 */
#include "tools/factorypresets/Lv2FactoryPresets.h"

#include "formats/lv2/Lv2PortLayout.h"
#include "plugin/HostStateChunk.h"
#include "tools/factorypresets/Lv2Description.h"

namespace qm::lv2 {
namespace {

// The key and the text form of the state the plug-in restores: the
// processor's chunk in JUCE's base-64 form.
juce::String stateKey(const juce::String& pluginUri) { return pluginUri + kStateSuffix; }

// Banks are numbered from 1 in the URI: bank 0 gives "<plugin URI>:bank:1".
juce::String bankUri(const juce::String& pluginUri, int bank) { return pluginUri + ":bank:" + juce::String(bank + 1); }

// Prefixes for the preset file only, including state: for the state blocks. The manifest entries
// rely on the prefixes that writeBundleDescription puts at the head of the manifest.
constexpr const char* kPrefixes = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                                  "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";

// The sound's values on the control ports, which hosts set along with the
// state and show in their controls.
juce::String portValues(const Preset& preset)
{
    // Every parameter row appears, in row order, and the text ends with " ;" so the caller can
    // follow it with the state block.
    const auto held = heldValues(preset.values);
    juce::String text = "\tlv2:port ";
    for (int row = 0; row < kNumParams; ++row)
        text << (row > 0 ? " ,\n\t\t" : "") << "[ lv2:symbol \"" << paramDefs[row].id << "\" ; pset:value "
             << turtleNumber(held[static_cast<size_t>(row)]) << " ]";
    return text + " ;\n";
}

} // namespace

// Positions are 1-based: bank 0 and sound 2 give "<plugin URI>:factory:1:3".
juce::String presetUri(const juce::String& pluginUri, int bank, int index)
{
    return pluginUri + ":factory:" + juce::String(bank + 1) + ":" + juce::String(index + 1);
}

juce::String presetLabel(const Bank& bank, const Preset& preset) { return bank.name + ": " + preset.name; }

juce::String turtleString(const juce::String& text)
{
    juce::String quoted = "\"";
    for (const auto c : text)
    {
        if (c == '"' || c == '\\')
            quoted << '\\' << juce::String::charToString(c);
        else if (c == '\n')
            quoted << "\\n";
        else if (c == '\r')
            quoted << "\\r";
        else if (c == '\t')
            quoted << "\\t";
        else if (c < 0x20 || c == 0x7f)
            quoted << "\\u" << juce::String::toHexString(static_cast<int>(c)).paddedLeft('0', 4);
        else
            quoted << juce::String::charToString(c);
    }
    return quoted + "\"";
}

// Every preset's manifest entry points to the one preset file. presetCount counts the sounds of
// all banks together, and an empty bank still gets its bank entry.
PresetTurtle writeFactoryPresets(const std::vector<Bank>& banks, const juce::String& pluginUri)
{
    PresetTurtle out;
    juce::MemoryOutputStream manifest, presets;
    presets << kPrefixes << "\n";
    for (int b = 0; b < static_cast<int>(banks.size()); ++b)
    {
        const Bank& bank = banks[static_cast<size_t>(b)];
        manifest << "<" << bankUri(pluginUri, b) << ">\n"
                 << "\ta pset:Bank ;\n"
                 << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
                 << "\trdfs:label " << turtleString(bank.name) << " .\n\n";
        for (int i = 0; i < static_cast<int>(bank.presets.size()); ++i)
        {
            const Preset& preset = bank.presets[static_cast<size_t>(i)];
            const auto uri = presetUri(pluginUri, b, i);
            manifest << "<" << uri << ">\n"
                     << "\ta pset:Preset ;\n"
                     << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
                     << "\tpset:bank <" << bankUri(pluginUri, b) << "> ;\n"
                     << "\trdfs:label " << turtleString(presetLabel(bank, preset)) << " ;\n"
                     << "\trdfs:seeAlso <" << kPresetFileName << "> .\n\n";

            juce::MemoryBlock chunk;
            // The chunk carries the sound's bank and index in the library along with the bank and
            // sound names.
            writeHostStateChunk(preset, { { b, i }, bank.name, preset.name }, chunk);
            presets << "<" << uri << ">\n"
                    << portValues(preset) << "\tstate:state [\n"
                    << "\t\t<" << stateKey(pluginUri) << "> " << turtleString(chunk.toBase64Encoding()) << "\n"
                    << "\t] .\n\n";
            ++out.presetCount;
        }
    }
    out.manifestEntries = manifest.toString();
    out.presetFile = presets.toString();
    return out;
}

} // namespace qm::lv2
