#include "engine/frame/VoiceRender.h"
#include "core/FixedPoint.h"
#include "engine/Engine.h"

#include <algorithm>

namespace qm {

namespace {

constexpr int32_t kMaxController = 32767; // Q15 wheel and touch

void publishDisplay(DisplayValues& display, const Voice& v)
{
    display.oscPos.store(v.oscPos, std::memory_order_relaxed);
    display.subPos.store(v.subPos, std::memory_order_relaxed);
    display.cutoffValue.store(v.cutoffValue, std::memory_order_relaxed);
    display.env1Level.store(v.env1.level >> 15, std::memory_order_relaxed);
    display.env2Level.store(v.env2.level >> 15, std::memory_order_relaxed);
}

// The scalar kernel's oscillators: a 64-bit sum of the weighted oscillators
// and the analog oscillator, shifted into the voice's input.
void scalarOscillators(Voice& v, const VoiceChunkSetup& k, const OscillatorTaps& wave, const OscillatorTaps* sub,
                       VoiceRenderBuffers& buffers, int32_t* input)
{
    const int n = k.internalCount;
    int64_t* mix = buffers.oscillatorMix.data();
    std::fill_n(mix, n, 0);
    if (k.transient != nullptr)
    {
        const TransientChunk sample =
            prepareTransientChunk(v, *k.transient, k.wavesOsc, k.env1ToWaves, k.bits, k.internalRate);
        runTransient(v, sample, k.weights.wave, mix, n);
        v.oscPhase += static_cast<uint32_t>(n) * v.oscInc; // the wave oscillator runs on unheard
    }
    else
        runOscillator(wave, v.oscPhase, v.oscInc, k.weights.wave, mix, n);
    if (sub != nullptr)
        runOscillator(*sub, v.subPhase, v.subInc, k.weights.sub, mix, n);
    renderAnalog(v, k.analog, mix, buffers.analogScratch.data(), n);
    for (int i = 0; i < n; ++i)
        input[i] = static_cast<int32_t>(mix[i] >> 15);
}

// The SIMD kernels' oscillators: wave and sub write the 32-bit input
// directly (OscillatorMix); the transient stays scalar.
void kernelOscillators(VoiceKernel kernel, Voice& v, const VoiceChunkSetup& k, const OscillatorTaps& wave,
                       const OscillatorTaps* sub, VoiceRenderBuffers& buffers, int32_t* input)
{
    const int n = k.internalCount;
    if (k.transient != nullptr)
    {
        const TransientChunk sample =
            prepareTransientChunk(v, *k.transient, k.wavesOsc, k.env1ToWaves, k.bits, k.internalRate);
        runTransient(v, sample, k.weights.wave, input, n);
        v.oscPhase += static_cast<uint32_t>(n) * v.oscInc; // the wave oscillator runs on unheard
        if (sub == nullptr)
            for (int i = 0; i < n; ++i)
                input[i] >>= 15;
    }
    else
        runOscillatorKernel(kernel, wave, v.oscPhase, v.oscInc, k.weights.wave, input, n,
                            sub != nullptr ? OscillatorMix::first : OscillatorMix::only);
    if (sub != nullptr)
        runOscillatorKernel(kernel, *sub, v.subPhase, v.subInc, k.weights.sub, input, n, OscillatorMix::last);
    addAnalog(v, k.analog, input, buffers.analogScratch.data(), n);
}

// A ramp's value `age` internal samples after it started from `from`, as
// the output pass computes it; a whole chunk's age gives `to` exactly.
int32_t rampValue(int32_t from, int32_t to, int age, int shift)
{
    return from + static_cast<int32_t>((age * (static_cast<int64_t>(to) - from)) >> shift);
}

// Whether the voice takes its control update in this part of the chunk: at
// the chunk's start, when a note started it since, and (should a chunk's
// start have found no wave set to play) before its ramps would run past
// their span.
bool updateDue(const Voice& v, const VoiceChunkSetup& k)
{
    return k.chunkStart || v.updateDue || v.rampAge + k.internalCount > (1 << k.rampShift);
}

// Control update (when `update`) and oscillators of one voice into
// `input`; fills its lane of the output pass. False when the voice ended in
// its update: it contributes nothing to the chunk.
bool prepareVoice(Voice& v, bool update, const VoiceChunkSetup& k, const ChunkControls& controls, VoiceKernel kernel,
                  VoiceRenderBuffers& buffers, int32_t* input, DisplayValues& display, VoiceLane& lane)
{
    if (update)
    {
        // The new ramps start where the old ones stand: at their targets
        // after a whole chunk, part of the way after a voice started mid-chunk.
        const int32_t c0 = rampValue(v.rampCoef0, v.filter.cutoffCoef, v.rampAge, k.rampShift);
        const int32_t a0 = rampValue(v.rampGain0, v.ampLevel, v.rampAge, k.rampShift);
        if (!controlUpdate(v, controls))
            return false;
        v.rampCoef0 = c0 < 0 ? v.filter.cutoffCoef : c0;
        v.rampGain0 = a0;
        v.rampAge = 0;
        v.updateDue = false;
    }
    lane.input = input;
    lane.filter = &v.filter;
    lane.coef0 = v.rampCoef0;
    lane.coef1 = v.filter.cutoffCoef;
    lane.gain0 = v.rampGain0;
    lane.gain1 = v.ampLevel;
    lane.rampStart = v.rampAge;
    v.rampAge += k.internalCount;
    lane.feedback = feedbackAmount(k.filter.resonance, std::max(v.rampCoef0, v.filter.cutoffCoef));
    lane.gainLeft = mulQ15(k.gain, v.panLeft);
    lane.gainRight = mulQ15(k.gain, v.panRight);

    const OscillatorTaps wave =
        oscillatorTaps(selectWaveRows(v.oscPos, *k.mainSet, *k.upperSet, k.upperInUse, k.vintage),
                       LevelChoice { v.oscLevel, v.oscLevelFade });
    publishDisplay(display, v);

    OscillatorTaps sub;
    if (k.weights.subRuns)
        sub = oscillatorTaps(selectWaveRows(v.subPos, *k.mainSet, *k.upperSet, k.upperInUse, k.vintage),
                             LevelChoice { v.subLevel, v.subLevelFade });
    else
        v.subPhase += static_cast<uint32_t>(k.internalCount) * v.subInc; // the phase runs on unheard
    const OscillatorTaps* subTaps = k.weights.subRuns ? &sub : nullptr;
    // The 32-bit mix of the kernels holds weights up to 32767 (as the
    // controls give them).
    const bool weightsFit =
        k.weights.wave >= 0 && k.weights.wave <= 32767 && k.weights.sub >= 0 && k.weights.wave + k.weights.sub <= 32767;
    if (kernel == VoiceKernel::scalar || !weightsFit)
        scalarOscillators(v, k, wave, subTaps, buffers, input);
    else
        kernelOscillators(kernel, v, k, wave, subTaps, buffers, input);
    return true;
}

// Filters the group's voices and adds them to the internal mix.
void finishGroup(VoiceKernel kernel, VoiceGroup& group, const OutputPass& pass)
{
    renderVoiceGroup(kernel, group.lanes, group.count, pass);
    group.count = 0;
}

} // namespace

int32_t voiceGain(int keyMode, int unisonVoices)
{
    static constexpr int32_t kUnisonGains[7] = { 21500, 17600, 15000, 13500, 12400, 11600, 10900 };
    if (keyMode == static_cast<int>(KeyMode::mono))
        return 10900;
    if (keyMode == static_cast<int>(KeyMode::unison))
        return kUnisonGains[std::clamp(unisonVoices, 2, 8) - 2];
    return 30000;
}

bool waveSetPlayable(const WaveSet* set) { return set != nullptr && set->level(0, 0) != nullptr; }

void Engine::renderVoices(int offset, int count)
{
    silenceKnown = false; // the render may start the decimators' history
    int32_t* outLeft = mixLeft.data() + offset;
    int32_t* outRight = mixRight.data() + offset;
    std::fill_n(outLeft, count, 0);
    std::fill_n(outRight, count, 0);

    // A set published meanwhile plays from the next chunk.
    const WaveSet* mainSet = mainWaveSet.forRender();
    const WaveSet* upperSet = upperWaveSet.forRender();
    if (!waveSetPlayable(mainSet) || !waveSetPlayable(upperSet))
        return;

    VoiceChunkSetup k;
    const KeyTuning* keys = allocator.keyTuning();
    const ModulationInputs inputs { lfoValue, modWheel, aftertouch, pitchBend,
                                    keys == nullptr || keys->followsMasterTune };
    k.controls = chunkControls.controls(blockParams, tables, inputs, oversampling);
    k.chunkStart = chunkPosition == 0;
    // A voice started later in a chunk takes no drift step until the next.
    k.controls.driftSteps = k.chunkStart ? takeDriftSteps() : 0;
    const int model = intParam(param::model);
    k.weights = oscillatorWeights(model, intParam(param::submode), blockParams[param::oscmix]);
    k.filter = filterConstants(model, blockParams[param::emph], blockParams[param::drive], intParam(param::slope),
                               isOn(param::anafilt));
    k.analog = analogConstants(blockParams, internalRate);
    k.mainSet = mainSet;
    k.upperSet = upperSet;
    k.upperInUse = isOn(param::upper) && model != static_cast<int>(Model::v20) && mainSet->table >= 0
        && mainSet->table <= kLastTableWithUpperWaves;
    k.vintage = isOn(param::vintage);
    if (audioTransient != nullptr && audioTransient->playable())
    {
        k.transient = audioTransient;
        k.wavesOsc = blockParams[param::wavosc];
        k.env1ToWaves = blockParams[param::e1wav];
        k.bits = intParam(param::bits);
        k.internalRate = internalRate;
    }
    k.gain = voiceGain(intParam(param::keymode), intParam(param::univ));
    k.internalCount = count * oversampling;
    k.rampShift = oversampling > 1 ? 6 : 5;

    const int n = k.internalCount;
    // Oversampled, the voices sum straight into the decimators' input.
    int32_t* internalLeft = oversampling > 1 ? voiceBuffers.decimatorLeft.inputArea() : voiceBuffers.mixLeft.data();
    int32_t* internalRight = oversampling > 1 ? voiceBuffers.decimatorRight.inputArea() : voiceBuffers.mixRight.data();
    std::fill_n(internalLeft, n, 0);
    std::fill_n(internalRight, n, 0);
    OutputPass pass;
    pass.filter = k.filter;
    pass.n = n;
    pass.rampShift = k.rampShift;
    pass.left = internalLeft;
    pass.right = internalRight;
    // Voices go through the output pass in groups.
    VoiceGroup& group = voiceBuffers.group;
    group.count = 0;
    const int groupSize = groupVoices(voiceKernel);
    const bool expressive = expression.inUse();
    for (auto& v : allocator.voices())
    {
        if (!v.active)
            continue;
        const ChunkControls* controls = &k.controls;
        const bool update = updateDue(v, k);
        // The note's expression is taken with its control update.
        if (update)
            v.expressionPitch = 0;
        if (update && expressive)
        {
            const NoteExpression::Values e = expression.forKey(v.note);
            v.expressionPitch = e.pitch;
            if (e.pressure != 0 || e.slide != 0)
            {
                // The note's pressure adds to the touch and its slide to the wheel, for this voice only.
                voiceControls = k.controls;
                applyWheelAndTouch(voiceControls, blockParams, std::min(modWheel + e.slide, kMaxController),
                                   std::min(aftertouch + e.pressure, kMaxController));
                controls = &voiceControls;
            }
        }
        const int slot = group.count;
        if (!prepareVoice(v, update, k, *controls, voiceKernel, voiceBuffers, voiceBuffers.groupInput[slot], display,
                          group.lanes[slot]))
            continue;
        if (++group.count == groupSize)
            finishGroup(voiceKernel, group, pass);
    }
    if (group.count > 0)
        finishGroup(voiceKernel, group, pass);

    if (oversampling > 1)
    {
        decimateKernel(voiceKernel, voiceBuffers.decimatorLeft, internalLeft, count, outLeft);
        decimateKernel(voiceKernel, voiceBuffers.decimatorRight, internalRight, count, outRight);
    }
    else
    {
        std::copy_n(internalLeft, count, outLeft);
        std::copy_n(internalRight, count, outRight);
    }
}

} // namespace qm
