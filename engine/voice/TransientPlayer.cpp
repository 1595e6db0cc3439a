/*
 * Plays a voice's transient sample: buildTransientLevels makes the halved-rate copies once,
 * prepareTransientChunk sets each chunk's step, level and loop window, and transientSample reads
 * and advances the position kept in the Voice, always in level-0 samples so that a change of level
 * between chunks keeps the place.
 */
#include "engine/voice/TransientPlayer.h"

#include "core/FixedPoint.h"
#include "engine/voice/HalfBandDecimator.h"
#include "engine/voice/Oscillator.h"

#include <algorithm>

namespace qm {

namespace {

constexpr int kMinDecimatedSource = 64; // a level needs this many samples to be halved again
constexpr int kStartPointUnit = 128;    // Waves Osc and Env1>Waves move in steps of 128 samples
constexpr int kLoopMargin = 16;         // loop points closer than this play to the sample's end
constexpr int kMaxOctaveShift = 8;
constexpr int kMaxDownShift = 30;
constexpr uint64_t kOne = uint64_t { 1 } << 32; // 1.0 in 32.32

uint64_t atSample(int64_t samples) { return static_cast<uint64_t>(std::max<int64_t>(samples, 0)) << 32; }

} // namespace

void buildTransientLevels(Transient& t)
{
    for (int level = 1; level < kTransientLevels; ++level)
    {
        const std::vector<int16_t>& previous = t.levels[static_cast<size_t>(level - 1)];
        std::vector<int16_t>& next = t.levels[static_cast<size_t>(level)];
        next.clear();
        const int length = static_cast<int>(previous.size());
        // A level too short to halve stays empty, which ends the level choice in
        // prepareTransientChunk: 100 samples give 50 at level 1 and none at level 2.
        if (length < kMinDecimatedSource)
            break;
        next.resize(static_cast<size_t>(length / 2));
        for (int m = 0; m < length / 2; ++m)
        {
            int64_t acc = 0;
            for (int tap = 0; tap < kHalfBandTaps; ++tap)
            {
                const int source = 2 * m - kHalfBandCentre + tap;
                if (source >= 0 && source < length)
                    acc += static_cast<int64_t>(halfBandTaps[tap]) * previous[static_cast<size_t>(source)];
            }
            next[static_cast<size_t>(m)] = saturate(acc >> 16, -32768, 32767);
        }
    }
}

uint64_t transientIncrement(int32_t pitch, const Transient& t, int internalRate)
{
    int32_t e = pitch - 256 * t.rootKey;
    // r is the sample rate over the engine rate in 32.32, so 22050 over 88200 gives 2^30, a
    // quarter.
    const uint64_t r =
        (static_cast<uint64_t>(std::max(t.sampleRate, 0)) << 32) / static_cast<uint64_t>(std::max(internalRate, 1));
    if (e >= 0)
    {
        // The remainder within the octave, in thirds, indexes expTable, whose entry scales r with
        // 16 fraction bits; whole octaves then double the step, at most 8 times.
        const uint64_t step = (r * expTable()[(e % kOctavePitch) / 3]) >> 16;
        return step << std::min(e / kOctavePitch, kMaxOctaveShift);
    }
    int octavesDown = 0;
    // Counts whole octaves below the root until e is non-negative; e = -1 counts one.
    while (e < 0)
    {
        e += kOctavePitch;
        ++octavesDown;
    }
    return ((r * expTable()[e / 3]) >> 16) >> std::min(octavesDown, kMaxDownShift);
}

TransientChunk prepareTransientChunk(Voice& v, const Transient& t, float wavesOsc, float env1ToWaves, int bits,
                                     int internalRate)
{
    TransientChunk c;
    const int l0 = t.length();
    c.bits = bits;

    // Position 0 with the done flag clear means the voice has not started; the start is capped at
    // l0 - 2 so that a next sample exists.
    if (v.samplePos == 0 && !v.sampleDone)
        v.samplePos = atSample(std::min<int64_t>(static_cast<int64_t>(wavesOsc) * kStartPointUnit, l0 - 2));
    v.sampleInc = transientIncrement(v.oscPitch, t, internalRate);

    // Env1>Waves moves the loop window through the sample.
    const int32_t env1 = v.env1.level >> 15; // 0..32768
    const int64_t offset = ((static_cast<int64_t>(env1) * static_cast<int32_t>(env1ToWaves)) >> 15) * kStartPointUnit;
    const int64_t start = std::clamp<int64_t>(t.loopStart + offset, 0, l0 - 2);
    // Loop points count only when the end lies more than 16 samples past the start; otherwise the
    // window runs to the sample's end.
    const int64_t loopEnd = t.loopStart + kLoopMargin < t.loopEnd ? t.loopEnd : l0;
    const int64_t end = std::clamp<int64_t>(loopEnd + offset, start + 2, l0);
    c.loopStart = atSample(start);
    c.loopEnd = atSample(end);
    // A sample loops only with its loop switched on; otherwise it plays once.
    c.oneShot = !t.loopOn;
    c.lastPosition = atSample(l0 - 1);

    int level = 0;
    // Takes the first level at which the step is at most one of that level's samples: a step of
    // 2.5 gives 1.25 at level 1 and 0.625 at level 2, so level 2 is used if it is filled.
    while (level < kTransientLevels - 1 && (v.sampleInc >> level) > kOne
           && !t.levels[static_cast<size_t>(level + 1)].empty())
        ++level;
    c.levelShift = level;
    c.level = t.levels[static_cast<size_t>(level)].data();
    c.levelLength = static_cast<int>(t.levels[static_cast<size_t>(level)].size());
    return c;
}

int32_t transientSample(Voice& v, const TransientChunk& c)
{
    if (v.sampleDone)
        return 0;
    const uint64_t position = v.samplePos >> c.levelShift;
    // Capped so that j + 1 stays inside the level for the interpolation.
    const int64_t j = std::min<int64_t>(static_cast<int64_t>(position >> 32), c.levelLength - 2);
    int32_t s = c.level[j];
    switch (c.bits)
    {
        case 0: s &= ~0xFF; break; // 8-bit: the high byte, sign kept
        case 1: s &= ~0xF; break;  // 12-bit
        default:
        {
            // The top 15 fraction bits weight a linear step toward the next sample; the 8-bit and
            // 12-bit modes hold the sample instead.
            const int32_t frac = static_cast<int32_t>((position >> 17) & 0x7FFF);
            s += ((c.level[j + 1] - s) * frac) >> 15;
            break;
        }
    }

    v.samplePos += v.sampleInc;
    if (c.oneShot)
    {
        if (v.samplePos >= c.lastPosition)
            v.sampleDone = true;
    }
    else if (v.samplePos >= c.loopEnd)
        v.samplePos -= c.loopEnd - c.loopStart;
    return s;
}

void runTransient(Voice& v, const TransientChunk& c, int32_t weight, int64_t* mix, int n)
{
    for (int i = 0; i < n; ++i)
        mix[i] += static_cast<int64_t>(weight) * ((transientSample(v, c) * 3) >> 2);
}

void runTransient(Voice& v, const TransientChunk& c, int32_t weight, int32_t* products, int n)
{
    // Overwrites the products rather than adding them, unlike the 64-bit version.
    for (int i = 0; i < n; ++i)
        products[i] = weight * ((transientSample(v, c) * 3) >> 2);
}

} // namespace qm
