// quenmora_factory_presets: writes the factory library as the presets of a
// plug-in format at build time; writing twice gives the same files.
//   lv2 BUNDLE PLUGIN_URI    presets of the LV2 bundle, after JUCE's helper
//                            has written the bundle's description
//   vst3 FOLDER CLASS_ID     one .vstpreset file per sound in FOLDER
#include "library/FactoryBanks.h"
#include "tools/factorypresets/Lv2FactoryPresets.h"
#include "tools/factorypresets/Vst3PresetFile.h"

#include <iostream>

namespace {

int writeLv2(const juce::File& bundle, const juce::String& pluginUri)
{
    const auto manifestFile = bundle.getChildFile("manifest.ttl");
    if (!manifestFile.existsAsFile())
    {
        std::cerr << "quenmora_factory_presets: no manifest.ttl in " << bundle.getFullPathName() << "\n";
        return 1;
    }
    const auto presets = qm::lv2::writeFactoryPresets(qm::factoryBanks(), pluginUri);
    const auto manifest = qm::lv2::manifestWithoutPresets(manifestFile.loadFileAsString()) + presets.manifestEntries;
    if (!manifestFile.replaceWithText(manifest, false, false, "\n")
        || !bundle.getChildFile(qm::lv2::kPresetFileName).replaceWithText(presets.presetFile, false, false, "\n"))
    {
        std::cerr << "quenmora_factory_presets: cannot write into " << bundle.getFullPathName() << "\n";
        return 1;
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
    if (argc != 4 || (format != "lv2" && format != "vst3"))
    {
        std::cerr << "usage: quenmora_factory_presets lv2 BUNDLE_FOLDER PLUGIN_URI\n"
                     "       quenmora_factory_presets vst3 PRESET_FOLDER CLASS_ID\n";
        return 2;
    }
    if (qm::factoryBanks().empty())
    {
        std::cerr << "quenmora_factory_presets: the factory library is empty\n";
        return 1;
    }
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
    return format == "lv2" ? writeLv2(folder, argv[3]) : writeVst3(folder, argv[3]);
}
