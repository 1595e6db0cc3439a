// A mono 16-bit WAV of a sine at half scale, with the unity note a sampler
// reads from its "smpl" chunk: the smallest sample a transient can be made of.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace qm::test {

inline juce::File writeSineWav(const juce::File& file, int frames, double hz, int unityNote, double rate = 44100.0)
{
    file.getParentDirectory().createDirectory();
    juce::StringPairArray meta;
    meta.set("MidiUnityNote", juce::String(unityNote));
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(stream.get(), rate, 1, 16, meta, 0));
    if (writer == nullptr)
        return {};
    stream.release(); // the writer owns it now
    juce::AudioBuffer<float> audio(1, frames);
    for (int i = 0; i < frames; ++i)
        audio.setSample(0, i,
                        0.5f * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * hz * i / rate)));
    writer->writeFromAudioSampleBuffer(audio, 0, frames);
    return file;
}

} // namespace qm::test
