// quenmora_host_bench: the cost of an instrument plug-in as a host sees it.
// Loads any VST3, VST2 or LV2 instrument through JUCE's hosting (the same
// code as the host tests), holds N notes for S seconds at a given rate and
// block size on an audio thread of its own, and reports the CPU time of that
// thread per host sample and per held note, and the share of one core that
// real time would need. The CPU time of the whole process is reported too,
// for plug-ins that hand work to threads of their own. With no notes it
// measures an idle instance.
#include "tools/hosting/PluginHost.h"

#include <juce_events/juce_events.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Filled by parse from the command line, then read by main and by run on the audio thread.
struct Options
{
    qm::host::PluginLocation location;
    juce::String label;
    int notes = 8;
    int voicesPerNote = 1; // what the sound plays per held note (dual, unison), for the per-voice figure
    double seconds = 10.0;
    double rate = 48000.0;
    int block = 256;
    int velocity = 100;
    std::vector<std::pair<juce::String, float>> settings; // parameter name or id, normalised value
    bool markdown = false;
};

// Printed to standard output for --help or no arguments, and after the message on standard error
// when parsing fails.
const char* const kUsage =
    "usage: quenmora_host_bench (--vst3 PATH | --vst2 PATH | --lv2 URI [--lv2-path DIR])\n"
    "                           [--notes N] [--seconds S] [--rate HZ] [--block N] [--velocity V]\n"
    "                           [--voices-per-note K] [--set NAME=NORMALISED]... [--label TEXT] [--markdown]\n"
    "Holds N notes (default 8; 0 for an idle instance) for S seconds (10) at HZ (48000) in blocks\n"
    "of N (256) and prints the audio thread's CPU time per host sample, per note and per voice\n"
    "(K voices a note, 1); an idle instance counts as one note of one voice.\n"
    "--set takes a parameter's name or identifier and a value from 0 to 1. --markdown prints\n"
    "one row of a Markdown table.\n";

// Walks the arguments once; every option but --markdown consumes the argument after it. The first
// unknown option or malformed value stops the walk, sets problem and returns false. Range checks
// run only after every argument is accepted, and the result is whether problem is still empty.
bool parse(const std::vector<std::string>& args, Options& o, std::string& problem)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Checked before next() runs so it never reads past the end. A value-taking option, or an
        // unknown word, in last place is reported as a missing value.
        if (i + 1 >= args.size() && a != "--markdown")
        {
            problem = "missing value after " + a;
            return false;
        }
        // Advances i itself, so the loop's own ++i then steps past the value.
        const auto next = [&] { return juce::String(args[++i]); };
        if (a == "--vst3" || a == "--vst2" || a == "--lv2")
        {
            // A later format option replaces an earlier one, path included.
            o.location.format = a == "--vst3" ? qm::host::Format::vst3
                : a == "--vst2"               ? qm::host::Format::vst2
                                              : qm::host::Format::lv2;
            o.location.fileOrIdentifier = next();
        }
        else if (a == "--lv2-path")
            o.location.lv2Folder = next();
        else if (a == "--notes")
            o.notes = next().getIntValue();
        else if (a == "--voices-per-note")
            o.voicesPerNote = next().getIntValue();
        else if (a == "--seconds")
            o.seconds = next().getDoubleValue();
        else if (a == "--rate")
            o.rate = next().getDoubleValue();
        else if (a == "--block")
            o.block = next().getIntValue();
        else if (a == "--velocity")
            o.velocity = next().getIntValue();
        else if (a == "--label")
            o.label = next();
        else if (a == "--markdown")
            o.markdown = true;
        else if (a == "--set")
        {
            // The value splits at the last '=': "cutoff=0.5" gives ("cutoff", 0.5), and "a=b=0.3"
            // gives the name "a=b".
            const auto setting = next();
            if (!setting.containsChar('='))
            {
                problem = "--set takes NAME=VALUE, not " + setting.toStdString();
                return false;
            }
            o.settings.emplace_back(setting.upToLastOccurrenceOf("=", false, false),
                                    setting.fromLastOccurrenceOf("=", false, false).getFloatValue());
        }
        else
        {
            problem = "unknown option " + a;
            return false;
        }
    }
    // Only the first failing check is reported, and a missing plug-in comes first.
    if (o.location.fileOrIdentifier.isEmpty())
        problem = "no plug-in given";
    else if (o.notes < 0 || o.notes > 64 || o.voicesPerNote < 1 || o.voicesPerNote > 64 || o.seconds <= 0.0
             || o.rate < 8000.0 || o.block < 1 || o.velocity < 1 || o.velocity > 127)
        problem = "notes 0..64, voices per note 1..64, seconds above 0, rate from 8000, block from 1, velocity 1..127";
    return problem.empty();
}

// Reads a POSIX clock as seconds: tv_sec 2 with tv_nsec 500000000 gives 2.5.
double cpuSeconds(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1.0e-9 * static_cast<double>(t.tv_nsec);
}

// Written by the audio thread in run and read by main after the join.
struct Measurement
{
    double threadCpu = 0.0;
    double processCpu = 0.0;
    double wall = 0.0;
    // Largest absolute sample across all channels of any block. main uses it only to check that
    // something sounded.
    float peak = 0.0f;
};

// All processing happens on one new thread, and the join before returning makes its writes to m
// visible here.
Measurement run(juce::AudioPluginInstance& plugin, const Options& o)
{
    Measurement m;
    std::thread audio([&] {
        // The plug-in reads its inputs from and writes its outputs to the same buffer, so it needs
        // the larger of the two channel counts.
        const int channels = std::max(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer(channels, o.block);
        juce::MidiBuffer midi;
        // Only whole blocks run. One second at 44100 Hz in blocks of 256 runs 173 blocks (44288
        // samples), while main divides by the nominal 44100.
        const auto total = static_cast<long>(o.seconds * o.rate);
        // Start readings are taken on the audio thread itself, so the thread clock measures this
        // thread alone.
        const double thread0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wall0 = juce::Time::getMillisecondCounterHiRes();
        for (long done = 0; done < total; done += o.block)
        {
            midi.clear();
            // Every note starts at sample 0 of the first block and is held for the whole run; no
            // note-off comes while timing.
            if (done == 0)
                for (int k = 0; k < o.notes; ++k) // spread over five octaves
                    midi.addEvent(
                        juce::MidiMessage::noteOn(1, 36 + (k * 37) % 60, static_cast<juce::uint8>(o.velocity)), 0);
            // Each block starts silent, so the inputs carry nothing over from the last block's
            // output.
            buffer.clear();
            plugin.processBlock(buffer, midi);
            m.peak = std::max(m.peak, buffer.getMagnitude(0, o.block));
        }
        // End readings come before the all-notes-off block, so that block is not timed.
        m.threadCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
        m.processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
        m.wall = (juce::Time::getMillisecondCounterHiRes() - wall0) / 1000.0;
        midi.clear();
        // Sent once after the measurement, so the instance is quiet before main releases its
        // resources.
        midi.addEvent(juce::MidiMessage::allNotesOff(1), 0);
        plugin.processBlock(buffer, midi);
    });
    audio.join();
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    // Skips the program name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h")
    {
        std::cout << kUsage;
        // No arguments is a usage error (2); an explicit help request succeeds (0).
        return args.empty() ? 2 : 0;
    }
    Options o;
    std::string problem;
    if (!parse(args, o, problem))
    {
        std::cerr << "quenmora_host_bench: " << problem << '\n' << kUsage;
        return 2;
    }

    // Loading and creating a plug-in through JUCE needs the message system this sets up.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser; // the message thread of this host
    qm::host::PluginType type;
    juce::String error;
    if (!type.find(o.location, error))
    {
        std::cerr << "quenmora_host_bench: " << error << '\n';
        return 1;
    }
    auto plugin = type.create(o.rate, o.block, error);
    if (plugin == nullptr)
    {
        std::cerr << "quenmora_host_bench: cannot load " << o.location.fileOrIdentifier << ": " << error << '\n';
        return 1;
    }
    // Asks for a stereo output first. If the plug-in refuses that layout, it is prepared with the
    // channels it declares, as long as it has any output.
    if (!qm::host::prepareForOutput(*plugin, o.rate, o.block, 2))
    {
        // Buses of its own (two mono outputs, say): run it as it comes.
        if (plugin->getTotalNumOutputChannels() < 1)
        {
            std::cerr << "quenmora_host_bench: " << o.location.fileOrIdentifier << " has no audio output\n";
            return 1;
        }
        plugin->setRateAndBufferSizeDetails(o.rate, o.block);
        plugin->prepareToPlay(o.rate, o.block);
    }
    // Applied in command-line order after preparing. An unknown name exits with 2 before anything
    // is measured; values are passed on unchecked.
    for (const auto& [name, value] : o.settings)
    {
        auto* parameter = qm::host::findParameter(*plugin, name);
        if (parameter == nullptr)
        {
            std::cerr << "quenmora_host_bench: no parameter '" << name << "'\n";
            return 2;
        }
        parameter->setValueNotifyingHost(value);
    }

    const Measurement m = run(*plugin, o);
    plugin->releaseResources();

    const double samples = o.seconds * o.rate;
    // 0.5 s of thread CPU over 10 s at 48000 Hz (480000 samples) gives about 1041.7 ns per host
    // sample.
    const double nsPerSample = 1.0e9 * m.threadCpu / samples;
    // An idle instance counts as one note of one voice: the per-note and
    // per-voice figures are then its cost per sample.
    const double nsPerNoteSample = nsPerSample / std::max(o.notes, 1);
    const int voices = o.notes * o.voicesPerNote;
    const double nsPerVoiceSample = nsPerSample / std::max(voices, 1);
    // CPU time over the nominal run length, not the wall time: 0.5 s over 10 s is 5 %.
    const double load = 100.0 * m.threadCpu / o.seconds;
    const double processLoad = 100.0 * m.processCpu / o.seconds;
    const auto& d = type.description();
    const juce::String label = o.label.isNotEmpty() ? o.label : d.name;
    const juce::String format =
        juce::String(qm::host::formatLabel(o.location.format)) + (d.version.isEmpty() ? "" : " " + d.version);
    // The Markdown row's columns follow the plain report's figures, with the note and voice counts
    // first.
    if (o.markdown)
        std::printf("| %s | %s | %d | %d | %.0f | %d | %.0f | %.1f | %.1f | %.2f %% | %.2f %% | %.2f |\n",
                    label.toRawUTF8(), format.toRawUTF8(), o.notes, voices, o.rate, o.block, nsPerSample,
                    nsPerNoteSample, nsPerVoiceSample, load, processLoad, m.peak);
    else
        std::printf(
            "%s (%s): %d notes (%d voices), %.1f s at %.0f Hz in blocks of %d\n"
            "  audio thread: %.3f s CPU for %.3f s wall: %.0f ns per host sample, %.1f ns per note and sample,\n"
            "  %.1f ns per voice and sample; %.2f %% of one core in real time; whole process %.2f %%;\n"
            "  output peak %.2f\n",
            label.toRawUTF8(), format.toRawUTF8(), o.notes, voices, o.seconds, o.rate, o.block, m.threadCpu, m.wall,
            nsPerSample, nsPerNoteSample, nsPerVoiceSample, load, processLoad, m.peak);
    // Checked after the results are printed. An idle run is never failed for silence.
    if (m.peak <= 0.0f && o.notes > 0)
    {
        std::cerr << "quenmora_host_bench: the plug-in made no sound\n";
        return 1;
    }
    return 0;
}
