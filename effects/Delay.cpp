/*
 * Runs the echo: per sample the delay time glides toward a target, both lines are read at it, the
 * reads pass through one-pole tone filters, and the filtered reads are fed back into the lines
 * with the input and added to the dry output. coefficients derives the target from a free time or
 * a tempo division, plus feedback, tone and mix, using the rate set by prepare, which must run
 * first. process ends by reporting each line's writes to its own steady tracker; skipSteady uses
 * those to pass a held input over a span when neither lines nor filters would change.
 */
#include "effects/Delay.h"

#include "core/DelayLineMath.h"
#include "core/FixedPoint.h"

#include <algorithm>

namespace qm {

namespace {

// Synchronised times in beats, by division: 1/32, 1/16T, 1/16, 1/16., 1/8T,
// 1/8, 1/8., 1/4T, 1/4, 1/4.
constexpr double kDivisionBeats[10] = { 0.125, 1.0 / 6.0, 0.25, 0.375, 1.0 / 3.0, 0.5, 0.75, 2.0 / 3.0, 1.0, 1.5 };

// Every value written into the lines is bounded, so high feedback cannot build past this.
constexpr int32_t kFeedLimit = 64 << 20; // +-64.0 in Q20

inline int32_t limitFeed(int64_t v) { return saturate(v, -kFeedLimit, kFeedLimit); }

} // namespace

void Delay::prepare(double hostRate)
{
    rate = usableRate(hostRate);
    // 2.2 s at 44.1 kHz is 97020 samples, giving length = 131072.
    length = delayline::nextPowerOfTwo(static_cast<int>(2.2 * rate));
    lineLeft.assign(static_cast<size_t>(length), 0);
    lineRight.assign(static_cast<size_t>(length), 0);
    writeIndex = 0;
    smoothed = 0;
    toneLeft = 0;
    toneRight = 0;
    steadyLeft.fill(0, length);
    steadyRight.fill(0, length);
}

Delay::Coefficients Delay::coefficients(const DelaySettings& settings, double tempo) const
{
    double seconds;
    if (settings.sync)
    {
        const int division = std::clamp(settings.division, 0, 9);
        // Tempo is held at 30 bpm or above; 1/8 (0.5 beats) at 120 bpm gives 0.25 s.
        seconds = kDivisionBeats[division] * 60.0 / std::max(tempo, 30.0);
    }
    else
    {
        seconds = settings.time / 1000.0;
    }
    const double maxDelay = (length - 5) * 256.0;
    Coefficients c;
    // Between one sample and length - 5 samples, readTap's two reads land at least one slot behind
    // the write index and at most index + 4 mod length, never the slot about to be written; 375 ms
    // at 44.1 kHz gives 4233600.
    c.target = static_cast<int64_t>(std::clamp(seconds * rate * 256.0, 256.0, maxDelay));
    c.feedback = percentToQ15(settings.feedback);
    // The filter's Q15 coefficient: 0 % gives 3000, 60 % gives 20400, 100 % gives 32000.
    c.tone = static_cast<int64_t>(settings.tone * 290.0 + 3000.0);
    c.mix = percentToQ15(settings.mix);
    c.pingPong = settings.pingPong;
    return c;
}

void Delay::process(int32_t* left, int32_t* right, int count, const DelaySettings& settings, double tempo)
{
    if (count <= 0 || length == 0)
        return;

    const Coefficients co = coefficients(settings, tempo);
    const int64_t target = co.target;
    const int64_t feedback = co.feedback;
    const int64_t tone = co.tone;
    const int64_t mix = co.mix;
    const bool pingPong = co.pingPong;

    // After prepare the time jumps straight to the target instead of gliding up from zero.
    if (smoothed <= 0)
        smoothed = target;

    int32_t* const lineL = lineLeft.data();
    int32_t* const lineR = lineRight.data();
    const int mask = length - 1;
    int index = writeIndex;
    int64_t ds = smoothed;
    int64_t yL = toneLeft;
    int64_t yR = toneRight;

    for (int n = 0; n < count; ++n)
    {
        // Glides over roughly 4096 samples; the arithmetic shift makes the step 0 once an upward
        // gap is below 4096 (16 samples), while a downward gap keeps a step of at least -1 until
        // it closes.
        ds += (target - ds) >> 12;

        // Reads happen before this sample's writes.
        const int32_t rL = delayline::readTap(lineL, mask, index, ds);
        const int32_t rR = delayline::readTap(lineR, mask, index, ds);
        yL += ((rL - yL) * tone) >> 15;
        yR += ((rR - yR) * tone) >> 15;

        const int32_t l = left[n];
        const int32_t r = right[n];
        if (pingPong)
        {
            // The left line takes the mono input plus the right echo's feedback, the right line
            // only the left echo's, so repeats alternate sides.
            lineL[index] = limitFeed(static_cast<int64_t>(l >> 1) + (r >> 1) + ((yR * feedback) >> 15));
            lineR[index] = limitFeed((yL * feedback) >> 15);
        }
        else
        {
            lineL[index] = limitFeed(l + ((yL * feedback) >> 15));
            lineR[index] = limitFeed(r + ((yR * feedback) >> 15));
        }

        index = (index + 1) & mask;

        // Wet is added over the full, unattenuated dry signal.
        left[n] = static_cast<int32_t>(l + ((yL * mix) >> 15));
        right[n] = static_cast<int32_t>(r + ((yR * mix) >> 15));
    }

    writeIndex = index;
    smoothed = ds;
    toneLeft = static_cast<int32_t>(yL);
    toneRight = static_cast<int32_t>(yR);
    steadyLeft.observe(lineL, length, index, count);
    steadyRight.observe(lineR, length, index, count);
}

bool Delay::skipSteady(int32_t& left, int32_t& right, int count, const DelaySettings& settings, double tempo)
{
    if (count <= 0 || length == 0)
        return false;
    const Coefficients co = coefficients(settings, tempo);

    // Lines that hold one value everywhere read it back at any delay time;
    // the tone filters must rest on it and the writes must repeat it.
    const int64_t yL = toneLeft;
    const int64_t yR = toneRight;
    const int32_t l = left;
    const int32_t r = right;
    int32_t writeL;
    int32_t writeR;
    if (co.pingPong)
    {
        writeL = limitFeed(static_cast<int64_t>(l >> 1) + (r >> 1) + ((yR * co.feedback) >> 15));
        writeR = limitFeed((yL * co.feedback) >> 15);
    }
    else
    {
        writeL = limitFeed(l + ((yL * co.feedback) >> 15));
        writeR = limitFeed(r + ((yR * co.feedback) >> 15));
    }
    // A line holding its write value everywhere reads that value back, and the filter stays put
    // only if its step rounds to zero: yL = 1000 and writeL = 1002 with tone 20400 gives (2 *
    // 20400) >> 15 = 1 and fails.
    if (!steadyLeft.covers(writeL, length) || !steadyRight.covers(writeR, length)
        || (((writeL - yL) * co.tone) >> 15) != 0 || (((writeR - yR) * co.tone) >> 15) != 0)
        return false;

    // The delay time glides on as it would; it stops moving within a few
    // seconds of its last change, and the loop with it.
    if (smoothed <= 0)
        smoothed = co.target;
    // Nothing is changed until every check has passed.
    int64_t ds = smoothed;
    for (int n = 0; n < count; ++n)
    {
        const int64_t step = (co.target - ds) >> 12;
        // A zero step stays zero, since neither ds nor the target moves, so the loop can stop
        // early.
        if (step == 0)
            break;
        ds += step;
    }
    smoothed = ds;
    // The lines already hold what process would write, so only the index moves.
    writeIndex = (writeIndex + count) & (length - 1);

    left = static_cast<int32_t>(l + ((yL * co.mix) >> 15));
    right = static_cast<int32_t>(r + ((yR * co.mix) >> 15));
    return true;
}

} // namespace qm
