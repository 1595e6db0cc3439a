// quenmora transient, wtb and state-roundtrip: the transient loader and the
// host state seen from the command line.
#include "tools/cli/CliCommands.h"
#include "tools/cli/PresetLoading.h"
#include "tools/cli/RenderOptions.h"

#include "library/PresetText.h"
#include "library/Transients.h"
#include "plugin/QuenmoraProcessor.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>

namespace qm::cli {

namespace {

// CRC-32 (zlib's) of samples written as 16-bit little-endian words.
uint32_t crc32OfSamples(const std::vector<int16_t>& samples)
{
    // Bytes are laid out low byte first by hand, so the checksum does not depend on the host's
    // byte order. For example, the sample -2 becomes 0xFFFE and is written as FE then FF.
    std::vector<unsigned char> bytes;
    bytes.reserve(samples.size() * 2);
    for (int16_t s : samples)
    {
        const auto u = static_cast<uint16_t>(s);
        bytes.push_back(static_cast<unsigned char>(u & 0xFF));
        bytes.push_back(static_cast<unsigned char>(u >> 8));
    }
    // zlib's crc32 with a null buffer gives its starting value; an empty sample list keeps it
    // unchanged.
    uLong crc = crc32(0L, Z_NULL, 0);
    if (!bytes.empty())
        crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<uint32_t>(crc);
}

// The text format keeps three decimals: values that print alike came back.
bool sameStoredValue(float a, float b) { return formatParamValue(a) == formatParamValue(b); }

} // namespace

// Takes one REF and an optional --folder DIR in either order. A second REF, an unknown option, or
// --folder with no value after it is a usage error. Prints the transient's fields as key=value
// lines ending with the CRC of level 0, so two runs can be compared as text.
int runTransientCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string ref;
    juce::File folder;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--folder" && i + 1 < args.size())
            folder = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(args[++i]));
        else if (ref.empty() && args[i].rfind("--", 0) != 0)
            ref = args[i];
        else
        {
            err << "quenmora transient: expected REF [--folder DIR]\n";
            return kExitUsage;
        }
    }
    if (ref.empty())
    {
        err << "quenmora transient: expected REF [--folder DIR]\n";
        return kExitUsage;
    }

    juce::String error;
    // On failure openTransient returns null and fills error, whose message is printed without the
    // command prefix.
    const auto t = openTransient(commandLineTransientRef(ref), error, folder);
    if (t == nullptr)
    {
        err << error.toStdString() << '\n';
        return kExitFailure;
    }
    // Eight hex digits and the terminator fit easily in 16 characters.
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", crc32OfSamples(t->levels[0]));
    out << "name=" << t->name << '\n'
        << "ref=" << t->ref << '\n'
        << "rate=" << t->sampleRate << '\n'
        << "root=" << t->rootKey << '\n'
        << "loop=" << t->loopStart << ',' << t->loopEnd << ',' << (t->loopOn ? 1 : 0) << '\n'
        << "samples=" << t->levels[0].size() << '\n'
        << "levels=" << t->levels[0].size() << ',' << t->levels[1].size() << ',' << t->levels[2].size() << ','
        << t->levels[3].size() << '\n'
        << "crc32=" << crc << '\n';
    return kExitOk;
}

// Prints the directory lines of a WTB disk image. A missing file is a usage error, while a file
// that is not an image is a failure, detected by a non-empty problem rather than by the lines
// returned.
int runWtb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1)
    {
        err << "quenmora wtb: expected FILE.wtb\n";
        return kExitUsage;
    }
    const juce::File disk = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String(args[0]));
    if (!disk.existsAsFile())
    {
        err << "quenmora wtb: cannot read " << args[0] << '\n';
        return kExitUsage;
    }
    juce::String problem;
    const juce::StringArray lines = wtbDirectory(disk, &problem);
    if (problem.isNotEmpty())
    {
        err << "quenmora wtb: " << args[0] << " is not a WTB disk image (" << problem << ")\n";
        return kExitFailure;
    }
    for (const auto& line : lines)
        out << line.toStdString() << '\n';
    return kExitOk;
}

// Sets up one processor from a preset and --set values, saves its host state and loads that state
// into a fresh processor. It then compares the two current presets group by group, printing a
// same/DIFFERENT line for each group and listing every parameter that changed. Fails when any
// group differs.
int runStateRoundtrip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string presetPosition;
    std::vector<ParameterSetting> settings;
    for (size_t i = 0; i < args.size(); ++i)
    {
        std::string problem;
        if (args[i] == "--preset" && i + 1 < args.size())
            presetPosition = args[++i];
        else if (args[i] == "--set" && i + 1 < args.size())
        {
            ParameterSetting setting;
            if (!parseParameterSetting(args[++i], setting, problem))
            {
                err << "quenmora state-roundtrip: " << problem << '\n';
                return kExitUsage;
            }
            settings.push_back(setting);
        }
        else
        {
            err << "quenmora state-roundtrip: expected [--preset BANK:PRESET] [--set ID=VALUE]...\n";
            return kExitUsage;
        }
    }

    QuenmoraProcessor saved;
    if (!presetPosition.empty())
    {
        int bank = -1, index = -1;
        std::string problem;
        if (!findLibraryPosition(saved.library, presetPosition, bank, index, problem))
        {
            err << "quenmora state-roundtrip: " << problem << '\n';
            return kExitUsage;
        }
        saved.selectPreset(bank, index);
    }
    for (const auto& s : settings)
    {
        // Same gesture-wrapped edit as a host would make; s.slot is used as a paramDefs index
        // without a check here.
        auto* parameter = saved.parameters.getParameter(qm::paramDefs[s.slot].id);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost(parameter->convertTo0to1(s.value));
        parameter->endChangeGesture();
    }

    juce::MemoryBlock state;
    saved.getStateInformation(state);
    QuenmoraProcessor restored;
    // setStateInformation takes the size as an int, so the block size is narrowed.
    restored.setStateInformation(state.getData(), static_cast<int>(state.getSize()));

    const Preset before = saved.makeCurrentPreset();
    const Preset after = restored.makeCurrentPreset();
    bool ok = true;
    // Each report prints its line and folds its result into ok, so every group is printed even
    // after one has failed.
    auto report = [&](const char* what, bool same) {
        out << what << (same ? ": same" : ": DIFFERENT") << '\n';
        ok = ok && same;
    };
    int differing = 0;
    // Parameters are compared through their stored text, so differences smaller than the format
    // keeps do not count; each mismatch is printed with both values.
    for (int i = 0; i < qm::kNumParams; ++i)
        if (!sameStoredValue(before.values[static_cast<size_t>(i)], after.values[static_cast<size_t>(i)]))
        {
            out << "  " << qm::paramDefs[i].id << ": " << before.values[static_cast<size_t>(i)] << " -> "
                << after.values[static_cast<size_t>(i)] << '\n';
            ++differing;
        }
    report("parameters", differing == 0);
    // The wave data is compared only when both presets have a user wave; two presets without one
    // match whatever their buffers hold.
    report("user wavetable",
           before.hasUserWave == after.hasUserWave && (!before.hasUserWave || before.userWave == after.userWave));
    report("names", before.name == after.name && before.category == after.category);
    // Position comes from each processor's current sound, not from the preset, so this checks that
    // the bank and index themselves survived.
    report("bank and index", saved.currentSound().position == restored.currentSound().position);
    report("transient",
           before.transientRef == after.transientRef && before.transientRoot == after.transientRoot
               && before.transientRate == after.transientRate && before.loopStart == after.loopStart
               && before.loopEnd == after.loopEnd && before.loopOn == after.loopOn);
    out << (ok ? "state restored" : "state NOT restored") << '\n';
    return ok ? kExitOk : kExitFailure;
}

} // namespace qm::cli
