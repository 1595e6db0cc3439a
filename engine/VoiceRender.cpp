/*
 * Renders the voices' part of one control chunk into the engine mix. renderVoices builds one
 * VoiceChunkSetup from the parameters, the wave sets and the controller inputs. Each active voice
 * then takes its control update, runs its main oscillator (and its sub when weighted in) into a
 * 64-bit buffer, and passes through the analog stage. It is then filtered, amplified and panned
 * into the oversampled voice mix, which is decimated or copied into mixLeft and mixRight at the
 * chunk's offset. Each rendered voice overwrites the display values, so the editor sees the last
 * one rendered.
 */
#include "engine/Engine.h"
#include "engine/VoiceRender.h"

#include <algorithm>

namespace qm {

namespace {

constexpr int kKeyModeMono = 3;
constexpr int kKeyModeUnison = 4;
constexpr int kModel20 = 0;
constexpr int kLastUpperTable = 31; // tables above are not followed by the upper waves

// Wrapping add: the sum of many loud voices may exceed 32 bits; it wraps
// like the converter would rather than being undefined.
inline int32_t addWrapping(int32_t a, int64_t b)
{
    return (int32_t) ((uint32_t) a + (uint32_t) (int32_t) b);
}

// Filter, amplifier and pan for one voice's chunk, added to the internal mix.
// Cutoff coefficient and gain ramp linearly from their previous values.
template <bool Analog, bool Slope24>
void filterAmplifyPan(Voice& v, const int64_t* oscillators, int n, int rampShift,
                      int32_t c0, int32_t c1, int32_t a0, int32_t a1, int32_t feedback,
                      const FilterConstants& f, int32_t gainLeft, int32_t gainRight,
                      int32_t* left, int32_t* right)
{
    FilterStages st { v.stage1, v.stage2, v.stage3, v.stage4 };
    const int64_t coefSlope = (int64_t) c1 - c0;
    const int64_t ampSlope = (int64_t) a1 - a0;
    // The ramps add the slope once per sample, which gives the same value as i * slope before the
    // shift.
    int64_t coefRamp = 0;
    int64_t ampRamp = 0;
    for (int i = 0; i < n; ++i)
    {
        const int32_t x = (int32_t) (oscillators[i] >> 15);
        const int32_t coef = c0 + (int32_t) (coefRamp >> rampShift);
        const int64_t y = filterSample<Analog, Slope24>(st, x, coef, feedback, f.inputGain, f.drive);
        const int64_t a = a0 + (ampRamp >> rampShift);
        const int64_t out = (y * a) >> 15;
        left[i] = addWrapping(left[i], (gainLeft * out) >> 15);
        right[i] = addWrapping(right[i], (gainRight * out) >> 15);
        coefRamp += coefSlope;
        ampRamp += ampSlope;
    }
    // The stages go back to the voice so that the next chunk continues the filter's state.
    v.stage1 = st.s1;
    v.stage2 = st.s2;
    v.stage3 = st.s3;
    v.stage4 = st.s4;
}

using FilterPass = void (*)(Voice&, const int64_t*, int, int, int32_t, int32_t, int32_t, int32_t, int32_t,
                            const FilterConstants&, int32_t, int32_t, int32_t*, int32_t*);

FilterPass filterPass(const FilterConstants& f)
{
    if (f.analog)
        return f.slope24 ? filterAmplifyPan<true, true> : filterAmplifyPan<true, false>;
    return f.slope24 ? filterAmplifyPan<false, true> : filterAmplifyPan<false, false>;
}

void publishDisplay(DisplayValues& display, const Voice& v)
{
    display.oscPos.store(v.oscPos, std::memory_order_relaxed);
    display.subPos.store(v.subPos, std::memory_order_relaxed);
    display.cutoffValue.store(v.cutoffValue, std::memory_order_relaxed);
    display.env1Level.store(v.env1.level >> 15, std::memory_order_relaxed);
    display.env2Level.store(v.env2.level >> 15, std::memory_order_relaxed);
}

void renderVoice(Voice& v, const VoiceChunkSetup& k, VoiceRenderBuffers& buffers, DisplayValues& display)
{
    // a0 and c0 are read before the control update so that the ramp starts from the previous
    // chunk's values; a negative c0 makes the cutoff start flat at the new coefficient.
    const int32_t a0 = v.ampLevel;
    int32_t c0 = v.cutoffCoef;
    if (!controlUpdate(v, k.controls))
        return; // finished its release: contributes nothing
    if (c0 < 0)
        c0 = v.cutoffCoef;
    const int32_t a1 = v.ampLevel;
    const int32_t c1 = v.cutoffCoef;
    // Feedback is computed once for the whole ramp, from the larger of its two coefficients.
    const int32_t feedback = feedbackAmount(k.filter.resonance, std::max(c0, c1));

    const OscillatorTaps wave = oscillatorTaps(
        selectWaveRows(v.oscPos, *k.mainSet, *k.upperSet, k.upperInUse, k.vintage),
        LevelChoice { v.oscLevel, v.oscLevelFade });
    publishDisplay(display, v);

    const int n = k.internalCount;
    int64_t* mix = buffers.oscillatorMix.data();
    // The buffer is cleared for each voice because the sub, when it runs, writes into the same
    // buffer.
    std::fill_n(mix, n, 0);
    runOscillator(wave, v.oscPhase, v.oscInc, k.weights.wave, mix, n);
    if (k.weights.subRuns)
    {
        const OscillatorTaps sub = oscillatorTaps(
            selectWaveRows(v.subPos, *k.mainSet, *k.upperSet, k.upperInUse, k.vintage),
            LevelChoice { v.subLevel, v.subLevelFade });
        runOscillator(sub, v.subPhase, v.subInc, k.weights.sub, mix, n);
    }
    else
        v.subPhase += (uint32_t) n * v.subInc; // the phase runs on unheard
    renderAnalog(v, k.analog, mix, buffers.analogScratch.data(), n);

    // This is a Q15 product: a chunk gain of 30000 with panLeft 16384 gives 15000.
    const int32_t gainLeft = (int32_t) (((int64_t) k.gain * v.panLeft) >> 15);
    const int32_t gainRight = (int32_t) (((int64_t) k.gain * v.panRight) >> 15);
    filterPass(k.filter)(v, mix, n, k.rampShift, c0, c1, a0, a1, feedback, k.filter,
                         gainLeft, gainRight, buffers.mixLeft.data(), buffers.mixRight.data());
}

} // namespace

int32_t voiceGain(int keyMode, int unisonVoices)
{
    // The table is indexed by the voice count minus two, after clamping it to 2..8: four unison
    // voices give 15000. Mono uses the eight-voice value, and every other mode uses 30000.
    static constexpr int32_t kUnisonGains[7] = { 21500, 17600, 15000, 13500, 12400, 11600, 10900 };
    if (keyMode == kKeyModeMono)
        return 10900;
    if (keyMode == kKeyModeUnison)
        return kUnisonGains[std::clamp(unisonVoices, 2, 8) - 2];
    return 30000;
}

bool waveSetPlayable(const WaveSet* set)
{
    // A set can play only if it has at least its first level row.
    return set != nullptr && set->level(0, 0) != nullptr;
}

void Engine::renderVoices(int offset, int count)
{
    int32_t* outLeft = mixLeft.data() + offset;
    int32_t* outRight = mixRight.data() + offset;
    // These are zeroed first, so a chunk whose sets cannot play leaves silence here.
    std::fill_n(outLeft, count, 0);
    std::fill_n(outRight, count, 0);

    // Held to the end of the chunk; a set published meanwhile plays from the next.
    const auto mainSet = std::atomic_load(&mainWaveSet);
    const auto upperSet = std::atomic_load(&upperWaveSet);
    if (!waveSetPlayable(mainSet.get()) || !waveSetPlayable(upperSet.get()))
        return;

    VoiceChunkSetup k;
    const ModulationInputs inputs { lfoValue, modWheel, aftertouch, pitchBend };
    k.controls = makeChunkControls(params, tables, inputs, oversampling);
    const int model = intParam(param::model);
    k.weights = oscillatorWeights(model, intParam(param::submode), params[param::oscmix]);
    k.filter = filterConstants(model, params[param::emph], params[param::drive], intParam(param::slope),
                               isOn(param::anafilt));
    k.analog = analogConstants(params, internalRate);
    k.mainSet = mainSet.get();
    k.upperSet = upperSet.get();
    // The upper rows need the switch on, a model other than 0, and a main table from 0 to 31.
    k.upperInUse = isOn(param::upper) && model != kModel20 && mainSet->table >= 0 && mainSet->table <= kLastUpperTable;
    k.vintage = isOn(param::vintage);
    k.gain = voiceGain(intParam(param::keymode), intParam(param::univ));
    k.internalCount = count * oversampling;
    // Both shifts ramp over the same host span: 64 internal samples at twice the rate, or 32
    // without oversampling.
    k.rampShift = oversampling > 1 ? 6 : 5;

    const int n = k.internalCount;
    // The voices add into these buffers, so they must start each chunk at zero.
    std::fill_n(voiceBuffers.mixLeft.data(), n, 0);
    std::fill_n(voiceBuffers.mixRight.data(), n, 0);
    for (auto& v : voices)
        if (v.active)
            renderVoice(v, k, voiceBuffers, display);

    if (oversampling > 1)
    {
        // The decimators turn count * 2 internal samples into count host samples and keep their
        // history between chunks, which voicesSilent checks.
        voiceBuffers.decimatorLeft.process(voiceBuffers.mixLeft.data(), count, outLeft);
        voiceBuffers.decimatorRight.process(voiceBuffers.mixRight.data(), count, outRight);
    }
    else
    {
        std::copy_n(voiceBuffers.mixLeft.data(), count, outLeft);
        std::copy_n(voiceBuffers.mixRight.data(), count, outRight);
    }
}

} // namespace qm
