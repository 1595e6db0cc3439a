// quenmora_lv2_presets BUNDLE PLUGIN_URI: puts the factory library into the
// LV2 bundle as presets, after JUCE's helper has written the bundle's
// description. Run at build time; writing twice gives the same files.
#include "library/FactoryBanks.h"
#include "tools/lv2presets/Lv2FactoryPresets.h"

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: quenmora_lv2_presets BUNDLE_FOLDER PLUGIN_URI\n";
        return 2;
    }
    const juce::File bundle(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    const juce::String pluginUri(argv[2]);
    const auto manifestFile = bundle.getChildFile("manifest.ttl");
    if (!manifestFile.existsAsFile())
    {
        std::cerr << "quenmora_lv2_presets: no manifest.ttl in " << bundle.getFullPathName() << "\n";
        return 1;
    }

    const auto presets = qmlv2::writeFactoryPresets(factoryBanks(), pluginUri);
    if (presets.presetCount == 0)
    {
        std::cerr << "quenmora_lv2_presets: the factory library is empty\n";
        return 1;
    }
    const auto manifest = qmlv2::manifestWithoutPresets(manifestFile.loadFileAsString()) + presets.manifestEntries;
    if (!manifestFile.replaceWithText(manifest, false, false, "\n")
        || !bundle.getChildFile(qmlv2::kPresetFileName).replaceWithText(presets.presetFile, false, false, "\n"))
    {
        std::cerr << "quenmora_lv2_presets: cannot write into " << bundle.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "LV2 presets: " << presets.presetCount << "\n";
    return 0;
}
