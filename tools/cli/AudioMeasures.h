// Measurements of one rendered note for the preset QA: level, loudness,
// envelope times and spectrum.
#pragma once

#include <array>
#include <vector>

namespace qm::cli {

// Third-octave bands from 40 Hz to 16 kHz for comparing spectra.
constexpr int kSpectrumBands = 27;

struct NoteMeasures
{
    float peak = 0.0f;           // largest sample magnitude of both channels
    double rmsDb = -200.0;       // RMS over the whole render, dBFS
    double loudnessDb = -200.0;  // loudest 400 ms (mean square of both channels), dBFS
    double centroidHz = 0.0;     // spectral centroid while the key is held
    double attackSeconds = 0.0;  // note-on to 3 dB below the loudest 10 ms
    double silenceSeconds = 0.0; // note-on to the point after which all stays 60 dB below the loudest 10 ms;
                                 // the render's length when it never gets there
    bool reachesSilence = false;
    double holdEndDb = 0.0; // level of the last 500 ms of the held key, relative to the loudest 500 ms
    // Band levels relative to each segment's total: the onset (first 0.3 s)
    // and the rest of the held key.
    std::array<double, kSpectrumBands> onsetBandsDb {};
    std::array<double, kSpectrumBands> bandsDb {};
    bool silent = true; // nothing above -80 dBFS
};

// left and right hold the render from note-on; the key is up after
// holdSeconds.
NoteMeasures measureNote(const std::vector<float>& left, const std::vector<float>& right, double rate,
                         double holdSeconds);

} // namespace qm::cli
