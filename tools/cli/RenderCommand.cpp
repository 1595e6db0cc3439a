/*
 * Renders notes and MIDI file events offline through the processor into a stereo 24-bit WAV. The
 * options are parsed and turned into sample-timed events first. The processor is then prepared
 * with a play head at a fixed tempo. The preset, the transient sample, the --set values, the
 * tuning and the controller map are applied in that order, so each later step overrides the
 * earlier ones. The events are then fed block by block into one buffer, which is written through a
 * temporary file.
 */
#include "CliCommands.h"

#include "params/ParamDefs.h"
#include "plugin/QuenmoraProcessor.h"
#include "tools/cli/PresetLoading.h"
#include "tools/cli/RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace qm::cli {

namespace {

// A play head that reports a fixed tempo and a running transport.
class FixedTempoPlayHead final : public juce::AudioPlayHead
{
public:
    // The render loop must call setTime before each block; getPosition reports the tempo it was
    // given, the last time set and a transport that is always playing.
    explicit FixedTempoPlayHead(double bpmToReport) : bpm(bpmToReport) {}
    void setTime(juce::int64 samples, double seconds)
    {
        timeInSamples = samples;
        timeInSeconds = seconds;
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        info.setTimeInSamples(timeInSamples);
        info.setTimeInSeconds(timeInSeconds);
        info.setIsPlaying(true);
        return info;
    }

private:
    double bpm;
    juce::int64 timeInSamples = 0;
    double timeInSeconds = 0.0;
};

// setting.slot must be a valid paramDefs index, which parseParameterSetting ensures. The plain
// value is converted to the parameter's 0..1 range and set inside a change gesture, as an edit
// from a host would be.
void setParameter(QuenmoraProcessor& processor, const ParameterSetting& setting)
{
    auto* parameter = processor.parameters.getParameter(qm::paramDefs[setting.slot].id);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->convertTo0to1(setting.value));
    parameter->endChangeGesture();
}

bool writeWav(const juce::File& target, const juce::AudioBuffer<float>& audio, double rate, std::ostream& err)
{
    // Write beside the target, then move it into place: no partial file.
    const juce::File temporary = target.getSiblingFile(target.getFileName() + ".part");
    // Removes a part file left by an earlier failed run before the file is opened again.
    temporary.deleteFile();
    {
        auto stream = std::make_unique<juce::FileOutputStream>(temporary);
        if (!stream->openedOk())
        {
            err << "quenmora render: cannot write '" << target.getFullPathName() << "'\n";
            return false;
        }
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            wav.createWriterFor(stream.get(), rate, (unsigned int)audio.getNumChannels(), 24, {}, 0));
        if (writer == nullptr)
        {
            err << "quenmora render: cannot create a WAV writer at " << rate << " Hz\n";
            temporary.deleteFile();
            return false;
        }
        // Released only after the writer exists. If createWriterFor fails, the unique_ptr still
        // owns the stream and closes it when the block ends.
        stream.release(); // owned by the writer now
        if (!writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()))
        {
            // Destroying the writer first closes the file, so it can then be deleted.
            writer.reset();
            temporary.deleteFile();
            err << "quenmora render: writing '" << target.getFullPathName() << "' failed\n";
            return false;
        }
    }
    // The writer was destroyed at the end of the block above, so the file is complete and closed
    // before it is moved.
    if (!temporary.moveFileTo(target))
    {
        temporary.deleteFile();
        err << "quenmora render: cannot replace '" << target.getFullPathName() << "'\n";
        return false;
    }
    return true;
}

// The scale, then the map, as the options page loads them.
bool loadTuning(InstanceTuning& tuning, const RenderOptions& options, std::ostream& err)
{
    // Paths are resolved against the working directory, and an error text from the tuning is
    // printed with the path. The && chain stops at the first failure, so a bad scale means the map
    // is never loaded.
    const auto load = [&](const std::string& path, bool scale) {
        const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(path);
        const juce::String error = scale ? tuning.loadScaleFile(file) : tuning.loadKeyboardMapFile(file);
        if (error.isNotEmpty())
            err << "quenmora render: " << path << ": " << error.toStdString() << '\n';
        return error.isEmpty();
    };
    return (options.scale.empty() || load(options.scale, true))
        && (options.keymap.empty() || load(options.keymap, false));
}

} // namespace

int runRender(const std::vector<std::string>& args, std::ostream&, std::ostream& err)
{
    RenderOptions options;
    std::string problem;
    if (!parseRenderOptions(args, options, problem))
    {
        err << "quenmora render: " << problem << '\n';
        return kExitUsage;
    }
    std::vector<TimedMidiEvent> events;
    if (!collectRenderEvents(options, events, problem))
    {
        err << "quenmora render: " << problem << '\n';
        return kExitUsage;
    }
    Preset preset;
    const bool withPreset = !options.preset.empty() || !options.presetFile.empty();
    // parseRenderOptions refuses --preset together with --preset-file, so at most one of these two
    // loads fills preset.
    if (!options.preset.empty() && !findLibraryPreset(SoundLibrary(), options.preset, preset, problem))
    {
        err << "quenmora render: " << problem << '\n';
        return kExitUsage;
    }
    if (!options.presetFile.empty() && !readFirstPreset(options.presetFile, preset, problem))
    {
        err << "quenmora render: " << problem << '\n';
        return kExitUsage;
    }

    QuenmoraProcessor processor;
    processor.setMidiChannel(options.channel);
    processor.setMpe(options.mpe);
    FixedTempoPlayHead playHead(options.tempo);
    processor.setPlayHead(&playHead);
    // No inputs and two outputs, at the sample rate and block size from the options.
    processor.setPlayConfigDetails(0, 2, options.rate, options.block);
    processor.prepareToPlay(options.rate, options.block);
    // Without a preset the render starts from the initial sound (every
    // parameter at its default), whatever sound a new instance would play.
    processor.loadPreset(withPreset ? preset : Preset());
    // Only a warning, and only when no --transient replaces the sample that the preset names.
    if (options.transient.empty() && processor.currentSound().missingTransient.isNotEmpty())
        err << "quenmora render: warning: transient sample not found or unreadable, rendering without it: "
            << processor.currentSound().missingTransient.toStdString() << '\n';
    if (!options.transient.empty())
    {
        // As the editor's LOAD button: the sample with its own settings.
        const juce::String error = processor.loadTransientFile(commandLineTransientRef(options.transient));
        if (error.isNotEmpty())
        {
            err << "quenmora render: " << error.toStdString() << '\n';
            return kExitUsage;
        }
    }
    // Applied after the preset and the transient, so these values win over both.
    for (const auto& setting : options.settings)
        setParameter(processor, setting);
    if (!loadTuning(processor.getTuning(), options, err))
        return kExitUsage;
    // Only the render's own assignments: the player's defaults would make
    // the output depend on the machine.
    auto& learn = processor.getMidiLearn();
    learn.setAssignments(options.controllerMap);

    // 2 s at 44100 Hz gives 88200 samples; with blocks of 512, the last block holds 88200 - 172 *
    // 512 = 136.
    const int total = static_cast<int>(std::llround(options.seconds * options.rate));
    juce::AudioBuffer<float> result(2, total);
    juce::AudioBuffer<float> block(2, options.block);
    juce::MidiBuffer midi;
    size_t next = 0;
    for (int start = 0; start < total; start += options.block)
    {
        const int n = std::min(options.block, total - start);
        midi.clear();
        // Only events before the block's end are sent. An event timed at or after total, such as a
        // note-off past the end, is never sent, so that note still sounds at the end of the file.
        while (next < events.size() && events[next].sample < start + n)
        {
            midi.addEvent(events[next].message,
                          static_cast<int>(std::max<juce::int64>(0, events[next].sample - start)));
            ++next;
        }
        // Keeps the allocation when the last block is shorter, and clears out the previous block's
        // audio.
        block.setSize(2, n, false, false, true);
        block.clear();
        // Set before processBlock so the play head reports the start of this block.
        playHead.setTime(start, start / options.rate);
        processor.processBlock(block, midi);
        learn.applyPending(); // the parameter tree follows, as the timer makes it in a host
        for (int ch = 0; ch < 2; ++ch)
            result.copyFrom(ch, start, block, ch, 0, n);
    }
    // Closes any change gestures that controller messages left open before the processor is
    // released.
    learn.endGestures();
    processor.releaseResources();

    return writeWav(juce::File::getCurrentWorkingDirectory().getChildFile(options.out), result, options.rate, err)
        ? kExitOk
        : kExitFailure;
}

} // namespace qm::cli
