#include "engine/Engine.h"

#include "engine/frame/EffectSettings.h"
#include "engine/frame/GlobalLfo.h"
#include "engine/frame/ParamSlots.h"
#include "engine/voice/ChunkWalk.h"
#include "wavetables/TableNumbers.h"
#include "wavetables/WaveInterpolation.h"
#include "wavetables/WaveSetCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm {

namespace {

constexpr double kOversamplingLimit = 80000.0; // at or above: no oversampling

int32_t scale7BitToQ15(int value) { return std::clamp(value, 0, 127) * 32767 / 127; }

} // namespace

Engine::Engine() : worker([this] { rebuildWaveSets(); })
{
    const auto defaults = defaultParamValues();
    std::copy(defaults.begin(), defaults.end(), params);
    std::copy(defaults.begin(), defaults.end(), blockParams);
    fillDefaultUserTable(userWave.data());
}

Engine::~Engine() = default; // the worker, declared last, is joined first

void Engine::prepare(double sampleRate, int maxBlock)
{
    hostRate = usableRate(sampleRate);
    hostRateInt = static_cast<int>(std::lround(hostRate));
    oversampling = hostRate < kOversamplingLimit ? 2 : 1;
    internalRate = hostRateInt * oversampling;

    tables.build(hostRate, internalRate);
    chunkControls.invalidate();
    driftClock = 0;
    chunkPosition = 0;

    const size_t mixLength = static_cast<size_t>(std::max(maxBlock, kControlChunk)) + kControlChunk;
    mixLeft.assign(mixLength, 0);
    mixRight.assign(mixLength, 0);
    chorus.prepare(hostRate);
    delay.prepare(hostRate);
    reverb.prepare(hostRate);

    for (auto& v : allocator.voices())
        v.active = false;
    voiceBuffers.reset();
    silenceKnown = false;

    rebuildWaveSets();
}

bool Engine::setVoiceKernel(VoiceKernel kernel)
{
    if (!voiceKernelAvailable(kernel))
        return false;
    voiceKernel = kernel;
    return true;
}

void Engine::takeParams()
{
    for (int i = 0; i < kNumParams; ++i)
        blockParams[i] = loadSlot(params[i]);
    chunkControls.invalidate();
}

void Engine::renderBlock(float* left, float* right, int n, double hostTempo)
{
    if (n <= 0 || mixLeft.empty())
        return;

    const RenderEpoch::Scope inRender(renderEpoch);
    takeParams();
    pickUpTransient();
    pickUpKeyTuning();
    if (hostTempo > 0.0)
        tempo = hostTempo;
    checkWaveSet();

    // A host may deliver more than it announced: render in pieces that fit.
    const int capacity = static_cast<int>(mixLeft.size()) - kControlChunk;
    for (int done = 0; done < n;)
    {
        const int span = std::min(n - done, capacity);
        renderSpan(left + done, right + done, span, hostTempo);
        done += span;
    }

    int count = 0;
    if (!silenceKnown)
        for (const auto& v : allocator.voices())
            count += v.active ? 1 : 0;
    activeVoices.store(count, std::memory_order_relaxed);
}

void Engine::renderSpan(float* left, float* right, int n, double hostTempo)
{
    const double chunkTempo = hostTempo > 0.0 ? hostTempo : 120.0;
    // Silent chunks leave the mix unwritten as long as every chunk before
    // them was silent too; the arpeggiator and the LFO run on regardless.
    HeldMix mix;
    forEachControlChunk(n, chunkPosition, [&](int s, int c, bool chunkStart) {
        // What runs per chunk counts the whole chunk at its start, wherever
        // the host's blocks end.
        if (chunkStart)
        {
            stepArpeggiator(kControlChunk, chunkTempo);
            advanceLfo(kControlChunk);
        }
        if (skipSilence && voicesSilent())
        {
            if (chunkStart)
                skipSilentChunk();
            if (!mix.held)
            {
                std::fill_n(mixLeft.data() + s, c, 0);
                std::fill_n(mixRight.data() + s, c, 0);
            }
            return;
        }
        writeHeldMix(mix, s);
        renderVoices(s, c);
    });
    applyEffects(n, tempo, mix);
    convertMix(left, right, n, mix);
}

void Engine::writeHeldMix(HeldMix& mix, int n)
{
    if (!mix.held)
        return;
    std::fill_n(mixLeft.data(), n, mix.left);
    std::fill_n(mixRight.data(), n, mix.right);
    mix.held = false;
}

bool Engine::voicesSilent()
{
    if (silenceKnown)
        return true;
    for (const auto& v : allocator.voices())
        if (v.active)
            return false;
    silenceKnown = oversampling == 1 || (voiceBuffers.decimatorLeft.silent() && voiceBuffers.decimatorRight.silent());
    return silenceKnown;
}

void Engine::skipSilentChunk()
{
    // Without voices the render only counts the drift clock on (and not at
    // all while the wave sets cannot play); the decimators stay silent.
    if (setsPlayable)
        takeDriftSteps();
}

int Engine::takeDriftSteps()
{
    driftClock += tables.driftClockPerChunk;
    const int steps = static_cast<int>(driftClock >> kDriftClockBits);
    driftClock &= (1u << kDriftClockBits) - 1;
    return steps;
}

void Engine::convertMix(float* left, float* right, int n, HeldMix& mix)
{
    const int32_t gain = OutputStage::volumeGain(blockParams[param::volume]);
    if (mix.held && outputLeft.settled(mix.left, gain) && outputRight.settled(mix.right, gain))
    {
        std::fill_n(left, n, 0.0f);
        std::fill_n(right, n, 0.0f);
        ++skippedSpans;
        return;
    }
    writeHeldMix(mix, n);
    OutputStage::processPair(outputLeft, outputRight, mixLeft.data(), mixRight.data(), left, right, n, gain);
}

void Engine::checkWaveSet()
{
    const WaveSet* main = mainWaveSet.forRender();
    const WaveSet* upper = upperWaveSet.forRender();
    // Silent chunks go by this (a set published during the block counts
    // from the next one, as if it had come a moment later).
    setsPlayable = waveSetPlayable(main) && waveSetPlayable(upper);
    if (waveSetMatchesParameters(main) && upperWaveSetMatchesParameters(upper))
        return;
    // While the set stays stale the throttle asks again, so a request turned
    // away because the worker held its mutex is only late.
    if (staleThrottle.shouldRequest())
        worker.tryRequest();
}

bool Engine::waveSetMatchesParameters(const WaveSet* set) const
{
    if (set == nullptr || set->bits != loadIntSlot(params[param::bits]))
        return false;
    const int table = loadIntSlot(params[param::wt]);
    if (table == kUserTable)
        return set->table == kUserTable;
    const int model = loadIntSlot(params[param::model]);
    if (set->table != clampTable(model, table) || set->model != model)
        return false;
    return set->table > kUserTable || set->legacy == loadSwitchSlot(params[param::legacy]);
}

// The upper set follows model, resolution and Legacy ROM whatever table is
// selected: with the user table or an extra table the main set alone would
// not show that the upper one is stale.
bool Engine::upperWaveSetMatchesParameters(const WaveSet* set) const
{
    return set != nullptr && set->table == kUpperTable && set->bits == loadIntSlot(params[param::bits])
        && set->model == loadIntSlot(params[param::model]) && set->legacy == loadSwitchSlot(params[param::legacy]);
}

// A chunk's LFO value is the phase at the chunk's end.
void Engine::advanceLfo(int count)
{
    const int index = controlIndex(blockParams[param::lforate]);
    lfoPhase += static_cast<uint32_t>(count) * tables.lfoRateTable[static_cast<size_t>(index)];
    lfoValue = lfoValueFromPhase(lfoPhase, static_cast<LfoShape>(intParam(param::lfoshp)), isOn(param::vintage));
}

void Engine::restartLfo()
{
    lfoPhase = 0;
    // A note inside a chunk under way: the rest of that chunk counts from the
    // note's own sample (a note at a chunk's start leaves it to the chunk).
    if (chunkPosition > 0)
        advanceLfo(kControlChunk - chunkPosition);
}

// Each effect either passes a held mix on (settled: its output is held too)
// or processes the mix written out.
void Engine::applyEffects(int n, double effectTempo, HeldMix& mix)
{
    int32_t* left = mixLeft.data();
    int32_t* right = mixRight.data();
    if (isOn(param::chon))
    {
        const ChorusSettings settings = chorusSettings(blockParams);
        if (!mix.held || !chorus.skipSteady(mix.left, mix.right, n, settings))
        {
            writeHeldMix(mix, n);
            chorus.process(left, right, n, settings);
        }
    }
    if (isOn(param::dlon))
    {
        const DelaySettings settings = delaySettings(blockParams);
        if (!mix.held || !delay.skipSteady(mix.left, mix.right, n, settings, effectTempo))
        {
            writeHeldMix(mix, n);
            delay.process(left, right, n, settings, effectTempo);
        }
    }
    if (isOn(param::rvon))
    {
        const ReverbSettings settings = reverbSettings(blockParams);
        if (!mix.held || !reverb.skipSteady(mix.left, mix.right, n, settings))
        {
            writeHeldMix(mix, n);
            reverb.process(left, right, n, settings);
        }
    }
}

void Engine::rebuildWaveSets()
{
    // Any thread: the slots may change under us; each is read once.
    const int model = std::clamp(loadIntSlot(params[param::model]), 0, 2);
    const int bits = std::clamp(loadIntSlot(params[param::bits]), 0, 2);
    const int table = loadIntSlot(params[param::wt]);
    const bool legacy = loadSwitchSlot(params[param::legacy]);

    std::shared_ptr<const WaveSet> main;
    if (table == kUserTable)
    {
        UserWave copy;
        {
            std::lock_guard<std::mutex> lock(userWaveMutex);
            copy = userWave;
        }
        main = getUserWaveSet(waveSetCache(), copy.data(), bits);
    }
    else
        main = getRomWaveSet(waveSetCache(), model, table, bits, legacy);
    auto upper = getRomWaveSet(waveSetCache(), model, -1, bits, legacy);

    // Main first, then upper; the replaced sets are kept until no render can
    // hold them, so the audio thread never frees one.
    auto oldMain = mainWaveSet.replace(std::move(main));
    auto oldUpper = upperWaveSet.replace(std::move(upper));
    const uint64_t epoch = renderEpoch.read();
    retiredWaveSets.retire(std::move(oldMain), epoch);
    retiredWaveSets.retire(std::move(oldUpper), epoch);
}

void Engine::setUserWave(const int8_t* bytes)
{
    {
        std::lock_guard<std::mutex> lock(userWaveMutex);
        std::memcpy(userWave.data(), bytes, kUserWaveBytes);
    }
    worker.request();
}

std::shared_ptr<const WaveSet> Engine::getWaveSet() const { return mainWaveSet.shared(); }
std::shared_ptr<const WaveSet> Engine::getUpperWaveSet() const { return upperWaveSet.shared(); }

void Engine::setTransient(std::shared_ptr<const Transient> next) { transientHandOver.publish(std::move(next)); }
std::shared_ptr<const Transient> Engine::getTransient() const { return transientHandOver.published(); }

void Engine::setPitchBend(int value) { pitchBend = std::clamp((value - 8192) * 32767 / 8191, -32767, 32767); }

void Engine::setModWheel(int value) { modWheel = scale7BitToQ15(value); }
void Engine::setAftertouch(int value) { aftertouch = scale7BitToQ15(value); }

void Engine::setChannelPitch(int channel, int32_t pitch) { expression.setPitch(channel, pitch); }
void Engine::setChannelPressure(int channel, int value) { expression.setPressure(channel, scale7BitToQ15(value)); }
void Engine::setChannelSlide(int channel, int value) { expression.setSlide(channel, scale7BitToQ15(value)); }
void Engine::resetExpression() { expression.reset(); }

} // namespace qm
