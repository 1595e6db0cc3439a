// quenmora_factory_presets: writes the factory library as the presets of a
// plug-in format at build time; writing twice gives the same files.
//   lv2 BUNDLE PLUGIN_URI BINARY   the LV2 bundle's description (manifest,
//                                  plug-in, editor) and its presets
//   vst3 FOLDER CLASS_ID           one .vstpreset file per sound in FOLDER
#include "library/FactoryBanks.h"
#include "tools/factorypresets/Lv2Description.h"
#include "tools/factorypresets/Lv2FactoryPresets.h"
#include "tools/factorypresets/Vst3PresetFile.h"

#include <iostream>

namespace {

int writeLv2(const juce::File& bundle, const juce::String& pluginUri, const juce::String& binary)
{
    if (!bundle.createDirectory())
    {
        std::cerr << "quenmora_factory_presets: cannot make " << bundle.getFullPathName() << "\n";
        return 1;
    }
    const auto& banks = qm::factoryBanks();
    // A new instance plays the library's first sound: its ports start there.
    const auto description = qm::lv2::writeBundleDescription({ pluginUri, binary }, banks[0].presets[0].values);
    const auto presets = qm::lv2::writeFactoryPresets(banks, pluginUri);
    const std::pair<const char*, juce::String> files[] = {
        { "manifest.ttl", description.manifest + presets.manifestEntries },
        { "dsp.ttl", description.plugin },
        { "ui.ttl", description.ui },
        { qm::lv2::kPresetFileName, presets.presetFile },
    };
    for (const auto& [name, text] : files)
    {
        const auto file = bundle.getChildFile(name);
        if (file.loadFileAsString() != text && !file.replaceWithText(text, false, false, "\n"))
        {
            std::cerr << "quenmora_factory_presets: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    std::cout << "LV2 presets: " << presets.presetCount << "\n";
    return 0;
}

int writeVst3(const juce::File& folder, const juce::String& classId)
{
    const int written = qm::vst3::writeFactoryPresetFiles(qm::factoryBanks(), classId, folder);
    if (written < 0)
    {
        std::cerr << "quenmora_factory_presets: cannot write into " << folder.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "VST3 presets: " << written << "\n";
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const juce::String format = argc > 1 ? argv[1] : "";
    if ((format != "lv2" || argc != 5) && (format != "vst3" || argc != 4))
    {
        std::cerr << "usage: quenmora_factory_presets lv2 BUNDLE_FOLDER PLUGIN_URI BINARY_NAME\n"
                     "       quenmora_factory_presets vst3 PRESET_FOLDER CLASS_ID\n";
        return 2;
    }
    if (qm::factoryBanks().empty() || qm::factoryBanks()[0].presets.empty())
    {
        std::cerr << "quenmora_factory_presets: the factory library is empty\n";
        return 1;
    }
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
    return format == "lv2" ? writeLv2(folder, argv[3], argv[4]) : writeVst3(folder, argv[3]);
}
