/*
 * Two measurements are taken on rendered audio. fundamentalNear applies a Hann window to the
 * signal and evaluates the DTFT magnitude at chosen frequencies through magnitudeAt: first at 601
 * points within ±3 % of the guess, then with a golden-section search around the best of them.
 * offHarmonicDb takes an FFT of a Blackman-Harris windowed power-of-two prefix and splits the bin
 * power into a share near harmonics and a share away from them. Neither function keeps state
 * between calls.
 */
#include "tests/engine/SpectrumAnalysis.h"
#include "tools/cli/Fft.h"

#include <cmath>
#include <complex>

namespace qm::test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// |DTFT| of the windowed signal at one frequency.
double magnitudeAt(const std::vector<double>& windowed, double rate, double hz)
{
    // Radians per sample; for example, 440 Hz at 44100 Hz gives about 0.0627.
    const double w = 2 * kPi * hz / rate;
    const std::complex<double> step = std::polar(1.0, -w);
    std::complex<double> phasor = 1.0, sum = 0.0;
    for (size_t n = 0; n < windowed.size(); ++n)
    {
        sum += windowed[n] * phasor;
        phasor *= step;
        // Repeated complex multiplication lets the phasor's length drift, so it is scaled back to
        // unit length every 1024 samples.
        if ((n & 1023) == 1023)
            phasor /= std::abs(phasor); // keep the rotation exact
    }
    return std::abs(sum);
}

} // namespace

double fundamentalNear(const std::vector<float>& x, double rate, double guess)
{
    std::vector<double> windowed(x.size());
    for (size_t n = 0; n < x.size(); ++n)
        windowed[n] = x[n] * (0.5 - 0.5 * std::cos(2 * kPi * n / (x.size() - 1)));

    // Coarse scan, then a golden-section search around the best point.
    double best = guess, bestValue = -1;
    // Steps of 0.01 % from -3 % to +3 % of the guess give 601 evaluations, and each one is a full
    // pass over the signal.
    for (int i = -300; i <= 300; ++i)
    {
        const double hz = guess * (1.0 + 0.0001 * i);
        const double m = magnitudeAt(windowed, rate, hz);
        if (m > bestValue)
        {
            bestValue = m;
            best = hz;
        }
    }
    // The bracket is one coarse step either side of the best point, so the refinement relies on
    // the peak lying inside it.
    double a = best * 0.9999, b = best * 1.0001;
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = magnitudeAt(windowed, rate, c), fd = magnitudeAt(windowed, rate, d);
    // Forty iterations shrink the bracket by 0.618^40, about 4e-9 of its starting 0.02 % width.
    for (int i = 0; i < 40; ++i)
    {
        // With fc > fd the peak cannot lie above d, so b moves to d and the old c is reused as the
        // new d, costing one new evaluation.
        if (fc > fd)
        {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = magnitudeAt(windowed, rate, c);
        }
        else
        {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = magnitudeAt(windowed, rate, d);
        }
    }
    return (a + b) / 2;
}

double offHarmonicDb(const std::vector<float>& x, double rate, double f0, int halfWidth)
{
    // This is the largest power of two not above the size; 10000 samples give n = 8192.
    size_t n = 1;
    while (n * 2 <= x.size())
        n *= 2;
    std::vector<std::complex<double>> data(n);
    for (size_t i = 0; i < n; ++i)
    {
        const double t = 2 * kPi * i / n;
        const double window = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        data[i] = x[i] * window;
    }
    qm::cli::fft(data);
    const double binHz = rate / n;
    double total = 0, off = 0;
    // Bins up to halfWidth are skipped, so DC and its window spread count in neither sum; the loop
    // ends at Nyquist.
    for (size_t k = static_cast<size_t>(halfWidth) + 1; k <= n / 2; ++k)
    {
        const double p = std::norm(data[k]);
        total += p;
        // Take f0 = 1000 Hz with binHz = 44100/8192 ≈ 5.38: bin 200 rounds to harmonic 1 at bin
        // 185.8, which is 14.2 bins away, so its power counts as off.
        const double harmonic = std::round(k * binHz / f0);
        const double distance = std::fabs(k - harmonic * f0 / binHz);
        if (harmonic < 1 || distance > halfWidth)
            off += p;
    }
    // The floor keeps the log finite when no power falls off the harmonics.
    return 10 * std::log10(std::max(off, 1e-300) / total);
}

} // namespace qm::test
