// Runs the quenmora tool as a separate process and collects its output.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace qm::test {

struct CliRun
{
    int exitCode = -1;
    juce::String output; // standard output and error together
};

inline CliRun runCli(const juce::StringArray& args)
{
    juce::StringArray command { QUENMORA_CLI_PATH };
    command.addArray(args);
    juce::ChildProcess process;
    CliRun run;
    if (!process.start(command))
        return run;
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    run.exitCode = static_cast<int>(process.getExitCode());
    return run;
}

// Writes one track at 480 ticks per quarter note (120 bpm: 960 ticks a
// second), replacing the file.
inline bool writeMidiFile(const juce::MidiMessageSequence& track, const juce::File& path)
{
    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote(480);
    midiFile.addTrack(track);
    path.deleteFile(); // a stream on an existing file appends
    juce::FileOutputStream stream(path);
    return stream.openedOk() && midiFile.writeTo(stream);
}

// The left channel of a WAV file; empty when it cannot be read.
inline std::vector<float> readLeftChannel(const juce::File& wavFile)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(wavFile.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio(2, static_cast<int>(reader->lengthInSamples));
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    return std::vector<float>(audio.getReadPointer(0), audio.getReadPointer(0) + audio.getNumSamples());
}

} // namespace qm::test
