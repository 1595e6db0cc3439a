// What hosts show about the plug-in before and after loading it: identity,
// version, buses, latency, tail, programs and the parameter list, in each
// format as JUCE's hosting reads it; the LV2 description as lilv (the library
// LV2 hosts use) reads it.
#include "formats/lv2/Lv2PortLayout.h"
#include "params/ParamDefs.h"
#include "plugin/ProductVersion.h"
#include "plugin/QuenmoraProcessor.h"
#include "tests/host/HostTestSupport.h"

#include <lilv/lilv.h>
#include <lv2/core/lv2.h>

namespace qm::test {
namespace {

const juce::String kVersion = qm::productVersion();

class Metadata : public HostedQuenmoraTest
{};

TEST_P(Metadata, DescriptionNamesTheInstrumentAndItsVersion)
{
    const auto& d = type.description();
    EXPECT_EQ(d.name, "Quenmora");
    EXPECT_EQ(d.manufacturerName, "Tallowin");
    EXPECT_TRUE(d.isInstrument);
    EXPECT_EQ(d.numInputChannels, 0);
    EXPECT_EQ(d.numOutputChannels, 2);
    switch (GetParam().format)
    {
        case qm::host::Format::vst3:
            EXPECT_EQ(d.version, kVersion);
            EXPECT_EQ(d.category, "Instrument|Synth");
            break;
        case qm::host::Format::vst2:
            EXPECT_TRUE(d.version.startsWith(kVersion)) << d.version;
            EXPECT_EQ(d.category, "Synth");
            break;
        case qm::host::Format::lv2: // version and maker: see Lv2Description below
            EXPECT_EQ(d.category, "Instrument Plugin");
            break;
    }
}

TEST_P(Metadata, InstanceHasNoInputsAndNoLatency)
{
    auto plugin = load(48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    plugin->processBlock(buffer, midi); // LV2 reports latency through a port written while running

    EXPECT_EQ(plugin->getName(), "Quenmora");
    EXPECT_EQ(plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ(plugin->getTotalNumOutputChannels(), 2);
    EXPECT_EQ(plugin->getLatencySamples(), 0);
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_FALSE(plugin->producesMidi());
    if (GetParam().format != qm::host::Format::lv2) // JUCE's LV2 hosting does not ask for a tail
    {
        EXPECT_DOUBLE_EQ(plugin->getTailLengthSeconds(), 4.0);
    }
    if (GetParam().format == qm::host::Format::vst2) // VST3 lists no program for a single one; LV2 lists its presets
    {
        // The one program is named after the sound a new instance plays.
        QuenmoraProcessor reference;
        ASSERT_EQ(plugin->getNumPrograms(), 1);
        EXPECT_FALSE(plugin->getProgramName(0).isEmpty());
        EXPECT_EQ(plugin->getProgramName(0), reference.getProgramName(0));
    }
}

// Every parameter of the processor with its name, default, value (a new
// instance plays the first factory sound), steps and value texts, as the
// host sees them. LV2 hosts list them in an order of their own, and an LV2
// control port's default is the sound a new instance plays, so that a
// host's controls show that sound from the start.
TEST_P(Metadata, ParametersAreTheProcessorsOwn)
{
    auto plugin = load();
    ASSERT_NE(plugin, nullptr);
    const auto hosted = qm::host::ownParameters(*plugin);
    ASSERT_EQ(hosted.size(), qm::kNumParams);

    QuenmoraProcessor reference;
    const auto& own = reference.getParameters();
    for (int i = 0; i < qm::kNumParams; ++i)
    {
        SCOPED_TRACE(qm::paramDefs[i].name);
        auto* parameter = qm::host::findParameter(*plugin, qm::paramDefs[i].name);
        ASSERT_NE(parameter, nullptr);
        if (GetParam().format != qm::host::Format::lv2)
        {
            EXPECT_EQ(hosted[i], parameter) << "out of row order";
        }
        if (GetParam().format == qm::host::Format::vst2)
            continue; // VST2 carries neither defaults nor steps
        // LV2 describes plain ranges, which JUCE's LV2 hosting maps linearly.
        const auto& d = qm::paramDefs[i];
        const auto linear = [&](float normalised) {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(own[i]);
            return (ranged->convertFrom0to1(normalised) - d.min) / (d.max - d.min);
        };
        const bool lv2 = GetParam().format == qm::host::Format::lv2;
        EXPECT_NEAR(parameter->getDefaultValue(), lv2 ? linear(own[i]->getValue()) : own[i]->getDefaultValue(),
                    1.0e-5f);
        EXPECT_NEAR(parameter->getValue(), lv2 ? linear(own[i]->getValue()) : own[i]->getValue(), 1.0e-5f);
        if (GetParam().format == qm::host::Format::vst3)
        {
            // Stepped rows show as stepped knobs and automation lanes.
            EXPECT_EQ(parameter->getNumSteps(), own[i]->getNumSteps());
            EXPECT_EQ(parameter->isDiscrete(), own[i]->isDiscrete());
            EXPECT_EQ(parameter->getText(0.5f, 64), own[i]->getText(0.5f, 64));
        }
    }
}

QM_INSTANTIATE_FOR_EACH_BINARY(Metadata);

// The LV2 description file read by lilv, as Ardour, Carla or jalv would.
class Lv2Description : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = lilv_world_new();
        const auto bundle = juce::File(QUENMORA_PLUGIN_DIR).getChildFile("Quenmora.lv2").getFullPathName() + "/";
        LilvNode* bundleUri = lilv_new_file_uri(world, nullptr, bundle.toRawUTF8());
        lilv_world_load_bundle(world, bundleUri);
        lilv_node_free(bundleUri);
        LilvNode* pluginUri = uri("urn:tallowin:quenmora");
        plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), pluginUri);
        ASSERT_NE(plugin, nullptr) << "no urn:tallowin:quenmora in " << bundle;
        lilv_world_load_resource(world, lilv_plugin_get_uri(plugin)); // the description beyond the manifest
    }

    void TearDown() override
    {
        for (auto* node : nodes)
            lilv_node_free(node);
        lilv_world_free(world);
    }

    LilvNode* uri(const char* text) { return nodes.emplace_back(lilv_new_uri(world, text)); }
    LilvNode* own(LilvNode* node) { return node == nullptr ? nullptr : nodes.emplace_back(node); }

    // The one value of `property` on the plug-in, or nullptr.
    const LilvNode* value(const char* property)
    {
        LilvNodes* values = lilv_plugin_get_value(plugin, uri(property));
        if (values == nullptr)
            return nullptr;
        const LilvNode* first =
            lilv_nodes_size(values) == 1 ? own(lilv_node_duplicate(lilv_nodes_get_first(values))) : nullptr;
        lilv_nodes_free(values);
        return first;
    }

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    std::vector<LilvNode*> nodes;
};

TEST_F(Lv2Description, NamesTheMakerWithItsOwnAddresses)
{
    const LilvNode* name = own(lilv_plugin_get_author_name(plugin));
    const LilvNode* homepage = own(lilv_plugin_get_author_homepage(plugin));
    const LilvNode* email = own(lilv_plugin_get_author_email(plugin));
    ASSERT_TRUE(name != nullptr && homepage != nullptr && email != nullptr);
    EXPECT_STREQ(lilv_node_as_string(name), "Tallowin");
    // An empty address would point back at the description file itself.
    EXPECT_STREQ(lilv_node_as_uri(homepage), "https://tallowin.example/quenmora");
    EXPECT_STREQ(lilv_node_as_uri(email), "mailto:support@tallowin.example");
}

TEST_F(Lv2Description, DescribesTheInstrumentBeyondItsName)
{
    const LilvNode* description = value("http://usefulinc.com/ns/doap#description");
    ASSERT_NE(description, nullptr);
    const juce::String text(lilv_node_as_string(description));
    EXPECT_NE(text, "Quenmora");
    EXPECT_TRUE(text.containsIgnoreCase("wavetable")) << text;
}

// LV2 hosts hide plug-ins whose minor version is zero and mark odd versions
// as development builds: a release carries even, non-zero numbers.
TEST_F(Lv2Description, CarriesAReleaseVersion)
{
    const LilvNode* minor = value(LV2_CORE__minorVersion);
    const LilvNode* micro = value(LV2_CORE__microVersion);
    ASSERT_TRUE(minor != nullptr && micro != nullptr);
    const int minorVersion = lilv_node_as_int(minor);
    const int microVersion = lilv_node_as_int(micro);
    EXPECT_GT(minorVersion, 0);
    EXPECT_EQ(minorVersion % 2, 0) << minorVersion;
    EXPECT_EQ(microVersion % 2, 0) << microVersion;
}

// A control port per parameter row, named by the row's identifier, in plain
// units: its range is the row's, it starts at the value the sound of a new
// instance holds, and a menu entry carries the plain value of its choice
// (picking "2.3" sets Model to 2).
TEST_F(Lv2Description, EveryRowIsAControlPortInPlainUnits)
{
    QuenmoraProcessor reference;
    const auto& processorParameters = reference.getParameters();
    LilvNode* input = uri(LV2_CORE__InputPort);
    LilvNode* control = uri(LV2_CORE__ControlPort);
    for (int row = 0; row < qm::kNumParams; ++row)
    {
        const auto& d = qm::paramDefs[row];
        SCOPED_TRACE(d.id);
        LilvNode* symbol = own(lilv_new_string(world, d.id));
        const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, symbol);
        ASSERT_NE(port, nullptr);
        EXPECT_TRUE(lilv_port_is_a(plugin, port, input) && lilv_port_is_a(plugin, port, control));
        EXPECT_EQ(lilv_port_get_index(plugin, port), qm::lv2::parameterPort(row));
        LilvNode *def = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range(plugin, port, &def, &minimum, &maximum);
        own(def), own(minimum), own(maximum);
        ASSERT_TRUE(def != nullptr && minimum != nullptr && maximum != nullptr);
        EXPECT_EQ(lilv_node_as_float(minimum), d.min);
        EXPECT_EQ(lilv_node_as_float(maximum), d.max);
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(processorParameters[row]);
        EXPECT_EQ(lilv_node_as_float(def), ranged->convertFrom0to1(ranged->getValue()));

        LilvScalePoints* points = lilv_port_get_scale_points(plugin, port);
        const juce::StringArray choices = juce::StringArray::fromTokens(d.choices, "|", "");
        EXPECT_EQ(points == nullptr ? 0 : static_cast<int>(lilv_scale_points_size(points)),
                  d.kind == qm::ParamKind::choice ? choices.size() : 0);
        if (points != nullptr)
        {
            LILV_FOREACH(scale_points, i, points)
            {
                const LilvScalePoint* point = lilv_scale_points_get(points, i);
                const float plainValue = lilv_node_as_float(lilv_scale_point_get_value(point));
                ASSERT_EQ(plainValue, std::round(plainValue));
                EXPECT_EQ(choices[static_cast<int>(plainValue - d.min)],
                          lilv_node_as_string(lilv_scale_point_get_label(point)));
            }
            lilv_scale_points_free(points);
        }
    }
}

// Stereo out, no audio in; MIDI and the host's transport arrive as events.
TEST_F(Lv2Description, HasStereoOutputsNoAudioInputsAndTakesMidi)
{
    LilvNode* audio = uri(LV2_CORE__AudioPort);
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, uri(LV2_CORE__InputPort), audio, nullptr), 0u);
    EXPECT_EQ(lilv_plugin_get_num_ports_of_class(plugin, uri(LV2_CORE__OutputPort), audio, nullptr), 2u);
    EXPECT_EQ(lilv_plugin_get_num_ports(plugin), qm::lv2::kPortCount);
    const LilvPort* events = lilv_plugin_get_port_by_index(plugin, qm::lv2::kEventsIn);
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(lilv_port_supports_event(plugin, events, uri("http://lv2plug.in/ns/ext/midi#MidiEvent")));
    EXPECT_TRUE(lilv_port_supports_event(plugin, events, uri("http://lv2plug.in/ns/ext/time#Position")));
}

} // namespace
} // namespace qm::test
