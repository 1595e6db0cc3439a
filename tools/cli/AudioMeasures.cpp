/*
 * Reduces one rendered stereo note to NoteMeasures. These are the peak and whole-render RMS, the
 * loudest 400 ms window, and a 10 ms RMS envelope from which attack, time to silence and the
 * end-of-hold level follow. It also yields third-octave band levels of the onset and of the rest
 * of the held key. measureNote drives everything: meanSquare averages both channels over a span
 * clipped to the render, spectrum sums Hann-windowed 4096-point FFT frames overlapping by half,
 * and bandLevels folds those powers into bands relative to their total. All times count from
 * sample 0, the note-on.
 */
#include "AudioMeasures.h"
#include "Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace qm::cli {

namespace {

constexpr double kSilentPeak = 1.0e-4; // -80 dBFS
constexpr double kEnvelopeWindow = 0.010;
constexpr double kLoudnessWindow = 0.400;
constexpr double kLoudnessHop = 0.050;
constexpr double kAttackDrop = 0.7071;   // -3 dB
constexpr double kSilenceDrop = 1.0e-3;  // -60 dB
constexpr double kHoldEndWindow = 0.500; // long enough to ride over chorus beats and tremolo
constexpr double kOnsetSeconds = 0.300;
constexpr int kFftSize = 4096;
constexpr double kFirstBandHz = 40.0;

// Mean square to dB; values at or below 1e-20 read -200 dB instead of taking the log of zero.
double toDb(double meanSquare) { return meanSquare > 1.0e-20 ? 10.0 * std::log10(meanSquare) : -200.0; }

// Mean square of the two channels over [start, start + length).
double meanSquare(const std::vector<float>& l, const std::vector<float>& r, size_t start, size_t length)
{
    // Clipping to l.size() lets callers pass windows that run past the render; a start at or past
    // the end returns 0.
    const size_t end = std::min(l.size(), start + length);
    double sum = 0.0;
    for (size_t i = start; i < end; ++i)
        sum += 0.5 * (static_cast<double>(l[i]) * l[i] + static_cast<double>(r[i]) * r[i]);
    return end > start ? sum / static_cast<double>(end - start) : 0.0;
}

// Power spectrum of [from, to), Hann windowed frames half overlapping.
std::vector<double> spectrum(const std::vector<float>& l, const std::vector<float>& r, size_t from, size_t to)
{
    std::vector<double> power(kFftSize / 2, 0.0);
    std::vector<std::complex<double>> frame(kFftSize);
    // Only whole frames before `to` are used, so a span shorter than 4096 samples leaves power all
    // zero, which bandLevels turns into -120 in every band.
    for (size_t start = from; start + kFftSize <= to; start += kFftSize / 2)
    {
        for (int i = 0; i < kFftSize; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / kFftSize);
            const size_t at = start + static_cast<size_t>(i);
            // Both channels are averaged to mono after the Hann window.
            frame[static_cast<size_t>(i)] = window * 0.5 * (static_cast<double>(l[at]) + r[at]);
        }
        qm::cli::fft(frame);
        // Only bins below kFftSize / 2 are summed; for real input the upper half mirrors them.
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm(frame[k]);
    }
    return power;
}

// Third-octave band levels of a power spectrum relative to its total; the
// spectral centroid when asked for.
void bandLevels(const std::vector<double>& power, double rate, std::array<double, kSpectrumBands>& bands,
                double* centroid)
{
    bands.fill(0.0);
    double total = 0.0, weighted = 0.0;
    for (size_t k = 1; k < power.size(); ++k)
    {
        // Bin k sits at k * rate / 4096 Hz; the DC bin 0 is skipped.
        const double hz = static_cast<double>(k) * rate / kFftSize;
        total += power[k];
        weighted += hz * power[k];
        // Third-octave index counted from 40 Hz: 80 Hz gives floor(3 * 1) = 3, and 50 Hz gives
        // floor(0.97) = 0. Bins below 40 Hz or beyond the last band still count toward total and
        // centroid.
        const int band = static_cast<int>(std::floor(3.0 * std::log2(hz / kFirstBandHz)));
        if (band >= 0 && band < kSpectrumBands)
            bands[static_cast<size_t>(band)] += power[k];
    }
    if (centroid != nullptr)
        *centroid = total > 0.0 ? weighted / total : 0.0;
    for (auto& band : bands)
        band = total > 0.0 && band > 0.0 ? std::max(-120.0, 10.0 * std::log10(band / total)) : -120.0;
}

} // namespace

NoteMeasures measureNote(const std::vector<float>& left, const std::vector<float>& right, double rate,
                         double holdSeconds)
{
    NoteMeasures m;
    const size_t n = std::min(left.size(), right.size());
    // An empty render returns the defaults, which mark it silent.
    if (n == 0)
        return m;
    for (size_t i = 0; i < n; ++i)
        m.peak = std::max({ m.peak, std::fabs(left[i]), std::fabs(right[i]) });
    m.silent = m.peak < kSilentPeak;
    m.rmsDb = toDb(meanSquare(left, right, 0, n));

    const auto loudnessLength = static_cast<size_t>(kLoudnessWindow * rate);
    const auto loudnessHop = static_cast<size_t>(kLoudnessHop * rate);
    double loudest = 0.0;
    // The start == 0 test measures a render shorter than 400 ms once, over what it has; later
    // windows advance 50 ms.
    for (size_t start = 0; start == 0 || start + loudnessLength <= n; start += loudnessHop)
        loudest = std::max(loudest, meanSquare(left, right, start, loudnessLength));
    m.loudnessDb = toDb(loudest);

    // Envelope in 10 ms windows.
    const auto window = static_cast<size_t>(kEnvelopeWindow * rate);
    std::vector<double> envelope;
    for (size_t start = 0; start < n; start += window)
        envelope.push_back(std::sqrt(meanSquare(left, right, start, window)));
    // The loudest 10 ms window is the reference for both attack and silence.
    const double top = *std::max_element(envelope.begin(), envelope.end());
    m.silenceSeconds = static_cast<double>(n) / rate;
    if (top > 0.0)
    {
        for (size_t k = 0; k < envelope.size(); ++k)
            if (envelope[k] >= kAttackDrop * top)
            {
                m.attackSeconds = static_cast<double>(k * window) / rate;
                break;
            }
        size_t last = envelope.size();
        // Trailing windows below a thousandth of the top are stripped; if any were, silence begins
        // at the first stripped window, otherwise it stays the render's length.
        while (last > 0 && envelope[last - 1] < kSilenceDrop * top)
            --last;
        if (last < envelope.size())
        {
            m.reachesSilence = true;
            m.silenceSeconds = static_cast<double>(last * window) / rate;
        }
        const auto held = std::min(n, static_cast<size_t>(holdSeconds * rate));
        const auto endWindow = static_cast<size_t>(kHoldEndWindow * rate);
        double loudest = 0.0;
        // The loudest 500 ms window is found with 10 ms steps. A hold shorter than 500 ms fits no
        // window, leaves loudest at 0 and makes holdEndDb -200.
        for (size_t start = 0; start + endWindow <= held; start += window)
            loudest = std::max(loudest, meanSquare(left, right, start, endWindow));
        // The final 500 ms before the release, or from sample 0 when the hold is shorter.
        const double end = meanSquare(left, right, held > endWindow ? held - endWindow : 0, endWindow);
        m.holdEndDb = end > 0.0 && loudest > 0.0 ? 10.0 * std::log10(end / loudest) : -200.0;
    }

    const auto held = std::min(n, static_cast<size_t>(holdSeconds * rate));
    // The onset is the first 0.3 s, cut short at the release.
    const auto onset = std::min(held, static_cast<size_t>(kOnsetSeconds * rate));
    bandLevels(spectrum(left, right, 0, onset), rate, m.onsetBandsDb, nullptr);
    // The held spectrum starts half a frame before the onset ends, so its first frame straddles
    // the boundary; only this spectrum sets the centroid.
    bandLevels(spectrum(left, right, onset > kFftSize / 2 ? onset - kFftSize / 2 : 0, held), rate, m.bandsDb,
               &m.centroidHz);
    return m;
}

} // namespace qm::cli
