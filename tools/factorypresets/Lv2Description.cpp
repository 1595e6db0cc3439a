/*
 * Writes the Turtle text of the LV2 bundle's manifest, plug-in description and editor description
 * as strings, leaving the file writing to the caller. pluginText lays out the fixed audio, event,
 * latency, free-wheeling and enabled ports, then one control port per parameter row through
 * controlPort and portKind. The defaults of those ports come from heldValues, which converts a
 * sound's values through parameter objects that parameters() builds once and keeps for the
 * program's life. turtleNumber and lv2Version are shared with the preset writer, so both files
 * print numbers and versions the same way.
 */
#include "tools/factorypresets/Lv2Description.h"

#include "formats/lv2/Lv2PortLayout.h"
#include "plugin/ParameterLayout.h"
#include "plugin/ProductVersion.h"
#include "tools/factorypresets/Lv2FactoryPresets.h"

#include <cstdio>
#include <memory>

namespace qm::lv2 {
namespace {

// Prefixes shared by dsp.ttl and ui.ttl. The manifest writes its own shorter set, so a prefix
// added here is not available there.
constexpr const char* kPrefixes = "@prefix atom:  <http://lv2plug.in/ns/ext/atom#> .\n"
                                  "@prefix bufs:  <http://lv2plug.in/ns/ext/buf-size#> .\n"
                                  "@prefix doap:  <http://usefulinc.com/ns/doap#> .\n"
                                  "@prefix foaf:  <http://xmlns.com/foaf/0.1/> .\n"
                                  "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix midi:  <http://lv2plug.in/ns/ext/midi#> .\n"
                                  "@prefix opts:  <http://lv2plug.in/ns/ext/options#> .\n"
                                  "@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .\n"
                                  "@prefix pprop: <http://lv2plug.in/ns/ext/port-props#> .\n"
                                  "@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
                                  "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                                  "@prefix time:  <http://lv2plug.in/ns/ext/time#> .\n"
                                  "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n"
                                  "@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .\n";

using Parameters = std::array<std::unique_ptr<juce::RangedAudioParameter>, kNumParams>;

// Built from createParameter for each row on the first call and kept until exit. A function-local
// static is initialised once, even when several threads make the first call together. heldValues
// needs these objects to turn a sound's values into the values the parameters hold.
const Parameters& parameters()
{
    static const Parameters all = [] {
        Parameters made;
        for (int row = 0; row < kNumParams; ++row)
            made[static_cast<size_t>(row)] = createParameter(row);
        return made;
    }();
    return all;
}

// Extra port properties by kind. A continuous parameter gets none, so the empty text adds nothing
// to its port. Choice labels become scale points numbered from 0 in their order in the
// '|'-separated list: choices "A|B|C" give rdf:value 0, 1 and 2.
juce::String portKind(ParamKind kind, int row)
{
    const ParamDef& d = paramDefs[row];
    juce::String text;
    switch (kind)
    {
        case ParamKind::toggle: text << "\t\tlv2:portProperty lv2:toggled ;\n"; break;
        case ParamKind::integer: text << "\t\tlv2:portProperty lv2:integer ;\n"; break;
        case ParamKind::choice:
        {
            text << "\t\tlv2:portProperty lv2:integer , lv2:enumeration ;\n\t\tlv2:scalePoint ";
            const auto labels = juce::StringArray::fromTokens(d.choices, "|", "");
            for (int i = 0; i < labels.size(); ++i)
                text << (i > 0 ? " , " : "") << "[ rdfs:label " << turtleString(labels[i]) << " ; rdf:value " << i
                     << " ]";
            text << " ;\n";
            break;
        }
        case ParamKind::continuous:
        default: break;
    }
    return text;
}

// One parameter's control port, left open after its closing bracket so pluginText can add the
// comma or the final period. The index comes from the shared port layout, the symbol is the
// parameter's id as written, and the default is the value the starting sound holds.
juce::String controlPort(int row, float startValue)
{
    const ParamDef& d = paramDefs[row];
    juce::String text;
    text << "\t[\n"
         << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
         << "\t\tlv2:index " << static_cast<int>(parameterPort(row)) << " ;\n"
         << "\t\tlv2:symbol \"" << d.id << "\" ;\n"
         << "\t\tlv2:name " << turtleString(d.name) << " ;\n"
         << "\t\tlv2:default " << turtleNumber(startValue) << " ;\n"
         << "\t\tlv2:minimum " << turtleNumber(d.min) << " ;\n"
         << "\t\tlv2:maximum " << turtleNumber(d.max) << " ;\n"
         << portKind(d.kind, row) << "\t]";
    return text;
}

// The version pair and the held start values are computed once, before the text is built, and then
// used by the header and by every control port.
juce::String pluginText(const BundleNames& names, const PresetValues& startValues)
{
    const auto uri = names.pluginUri;
    const auto release = productVersion();
    const auto version = lv2Version(release);
    const auto start = heldValues(startValues);
    juce::String text;
    text << kPrefixes << "\n"
         << "<" << uri << "#output>\n"
         << "\ta pg:OutputGroup , pg:StereoGroup ;\n"
         << "\tlv2:symbol \"output\" ;\n"
         << "\trdfs:label \"Output\" .\n\n"
         << "<" << uri << ">\n"
         << "\ta lv2:Plugin , lv2:InstrumentPlugin ;\n"
         << "\tdoap:name \"Quenmora\" ;\n"
         << "\tdoap:description " << turtleString(JucePlugin_Desc) << " ;\n"
         << "\tdoap:maintainer [\n"
         << "\t\ta foaf:Organization ;\n"
         << "\t\tfoaf:name " << turtleString(JucePlugin_Manufacturer) << " ;\n"
         << "\t\tfoaf:homepage <" << JucePlugin_ManufacturerWebsite << "> ;\n"
         << "\t\tfoaf:mbox <" << JucePlugin_ManufacturerEmail << "> ;\n"
         << "\t] ;\n"
         << "\tdoap:release [ a doap:Version ; doap:revision " << turtleString(release) << " ] ;\n"
         << "\tlv2:minorVersion " << version[0] << " ;\n"
         << "\tlv2:microVersion " << version[1] << " ;\n"
         << "\tlv2:requiredFeature urid:map ;\n"
         << "\tlv2:optionalFeature lv2:hardRTCapable , opts:options , bufs:boundedBlockLength ;\n"
         << "\topts:supportedOption bufs:maxBlockLength ;\n"
         << "\tlv2:extensionData state:interface ;\n"
         << "\tui:ui <" << uri << kUiSuffix << "> ;\n"
         << "\tpg:mainOutput <" << uri << "#output> ;\n"
         << "\tlv2:port [\n"
         << "\t\ta lv2:OutputPort , lv2:AudioPort ;\n"
         << "\t\tlv2:index " << static_cast<int>(kOutLeft) << " ;\n"
         << "\t\tlv2:symbol \"audio_out_1\" ;\n"
         << "\t\tlv2:name \"Left\" ;\n"
         << "\t\tpg:group <" << uri << "#output> ;\n"
         << "\t\tlv2:designation pg:left ;\n"
         << "\t] , [\n"
         << "\t\ta lv2:OutputPort , lv2:AudioPort ;\n"
         << "\t\tlv2:index " << static_cast<int>(kOutRight) << " ;\n"
         << "\t\tlv2:symbol \"audio_out_2\" ;\n"
         << "\t\tlv2:name \"Right\" ;\n"
         << "\t\tpg:group <" << uri << "#output> ;\n"
         << "\t\tlv2:designation pg:right ;\n"
         << "\t] , [\n"
         << "\t\ta lv2:InputPort , atom:AtomPort ;\n"
         << "\t\tatom:bufferType atom:Sequence ;\n"
         << "\t\tatom:supports midi:MidiEvent , time:Position ;\n"
         << "\t\tlv2:designation lv2:control ;\n"
         << "\t\tlv2:index " << static_cast<int>(kEventsIn) << " ;\n"
         << "\t\tlv2:symbol \"in\" ;\n"
         << "\t\tlv2:name \"In\" ;\n"
         << "\t] , [\n"
         << "\t\ta lv2:OutputPort , atom:AtomPort ;\n"
         << "\t\tatom:bufferType atom:Sequence ;\n"
         << "\t\tlv2:designation lv2:control ;\n"
         << "\t\tlv2:index " << static_cast<int>(kNotifyOut) << " ;\n"
         << "\t\tlv2:symbol \"out\" ;\n"
         << "\t\tlv2:name \"Out\" ;\n"
         << "\t] , [\n"
         << "\t\ta lv2:OutputPort , lv2:ControlPort ;\n"
         << "\t\tlv2:designation lv2:latency ;\n"
         << "\t\tlv2:index " << static_cast<int>(kLatency) << " ;\n"
         << "\t\tlv2:symbol \"latency\" ;\n"
         << "\t\tlv2:name \"Latency\" ;\n"
         << "\t\tlv2:portProperty lv2:reportsLatency , lv2:integer , lv2:connectionOptional , pprop:notOnGUI ;\n"
         << "\t] , [\n"
         << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
         << "\t\tlv2:designation lv2:freeWheeling ;\n"
         << "\t\tlv2:index " << static_cast<int>(kFreeWheeling) << " ;\n"
         << "\t\tlv2:symbol \"freeWheeling\" ;\n"
         << "\t\tlv2:name \"Free Wheeling\" ;\n"
         << "\t\tlv2:default 0 ;\n"
         << "\t\tlv2:minimum 0 ;\n"
         << "\t\tlv2:maximum 1 ;\n"
         << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n"
         << "\t] , [\n"
         << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
         << "\t\tlv2:designation lv2:enabled ;\n"
         << "\t\tlv2:index " << static_cast<int>(kEnabled) << " ;\n"
         << "\t\tlv2:symbol \"enabled\" ;\n"
         << "\t\tlv2:name \"Enabled\" ;\n"
         << "\t\tlv2:default 1 ;\n"
         << "\t\tlv2:minimum 0 ;\n"
         << "\t\tlv2:maximum 1 ;\n"
         << "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n"
         << "\t] ,\n";
    // The fixed ports above end with a comma, so this loop closes the port list. Every row but the
    // last is followed by a comma, and the last by the period that ends the plug-in's statement.
    for (int row = 0; row < kNumParams; ++row)
        text << controlPort(row, start[static_cast<size_t>(row)]) << (row + 1 < kNumParams ? " ,\n" : " .\n");
    return text;
}

// The editor is an X11 editor that needs the idle interface, a parent window, URID mapping and
// instance access, the last of which lets it reach the running instance directly.
juce::String uiText(const BundleNames& names)
{
    juce::String text;
    text << kPrefixes << "\n"
         << "<" << names.pluginUri << kUiSuffix << ">\n"
         << "\ta ui:X11UI ;\n"
         << "\tlv2:requiredFeature ui:idleInterface , ui:parent , urid:map ,\n"
         << "\t\t<http://lv2plug.in/ns/ext/instance-access> ;\n"
         << "\tlv2:optionalFeature ui:resize , ui:touch , opts:options ;\n"
         << "\tlv2:extensionData ui:idleInterface , ui:resize ;\n"
         << "\topts:supportedOption ui:scaleFactor .\n";
    return text;
}

} // namespace

// Nine significant digits are enough for any float to read back unchanged, while fewer would round
// it: 0.1f prints as 0.100000001 and 1.0f as 1. The 32-byte buffer holds the longest %.9g form,
// sign and exponent included.
juce::String turtleNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

// Missing or non-numeric parts count as 0. For example, "1.4.2" splits into three parts, giving
// minor 2 x (4 + 1) = 10 and micro 2 x 2 = 4, while "1" alone gives 2 and 0. The major part is
// never read.
std::array<int, 2> lv2Version(const juce::String& release)
{
    const auto parts = juce::StringArray::fromTokens(release, ".", "");
    const int minor = parts.size() > 1 ? parts[1].getIntValue() : 0;
    const int micro = parts.size() > 2 ? parts[2].getIntValue() : 0;
    return { 2 * (minor + 1), 2 * micro };
}

// Each value is converted by its own row's parameter through valueAsHeld, in row order, so the
// result lines up with the rows of paramDefs and with the control ports.
std::array<float, kNumParams> heldValues(const PresetValues& values)
{
    std::array<float, kNumParams> held {};
    for (int row = 0; row < kNumParams; ++row)
        held[static_cast<size_t>(row)] =
            valueAsHeld(*parameters()[static_cast<size_t>(row)], values[static_cast<size_t>(row)]);
    return held;
}

// The manifest names the plug-in and the editor with the same binary and points each of them to
// its own file, dsp.ttl or ui.ttl. The caller appends the preset entries after this text, and
// those entries rely on the prefixes written here.
BundleText writeBundleDescription(const BundleNames& names, const PresetValues& startValues)
{
    BundleText out;
    out.manifest << "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                 << "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                 << "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                 << "@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .\n\n"
                 << "<" << names.pluginUri << ">\n"
                 << "\ta lv2:Plugin ;\n"
                 << "\tlv2:binary <" << names.binary << "> ;\n"
                 << "\trdfs:seeAlso <dsp.ttl> .\n\n"
                 << "<" << names.pluginUri << kUiSuffix << ">\n"
                 << "\ta ui:X11UI ;\n"
                 << "\tui:binary <" << names.binary << "> ;\n"
                 << "\tlv2:binary <" << names.binary << "> ;\n"
                 << "\trdfs:seeAlso <ui.ttl> .\n\n";
    out.plugin = pluginText(names, startValues);
    out.ui = uiText(names);
    return out;
}

} // namespace qm::lv2
