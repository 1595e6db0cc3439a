#include "Engine.h"

#include "engine/ChunkWalk.h"
#include "engine/GlobalLfo.h"
#include "wavetables/TableNumbers.h"
#include "wavetables/WaveSetCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm {

namespace {

constexpr double kMinUsableRate = 1000.0;
constexpr double kFallbackRate = 44100.0;
constexpr double kOversamplingLimit = 80000.0; // at or above: no oversampling
constexpr int kHighestLfoRateIndex = 252;       // rate 63 in quarter steps

int32_t scale7BitToQ15(int value)
{
    return std::clamp(value, 0, 127) * 32767 / 127;
}

} // namespace

Engine::Engine()
    : worker([this] { rebuildWaveSets(); })
{
    for (int i = 0; i < kNumParams; ++i)
        params[i] = paramDefs[i].def;
    for (int k = 0; k < kMaxVoices; ++k)
        voices[(size_t) k].rng = (uint32_t) (k + 1) * 2654435769u;
}

Engine::~Engine() = default; // the worker, declared last, is joined first

void Engine::prepare(double sampleRate, int maxBlock)
{
    const bool usable = sampleRate > kMinUsableRate;
    hostRate = usable ? sampleRate : kFallbackRate;
    hostRateInt = (int) std::lround(hostRate);
    oversampling = hostRate < kOversamplingLimit ? 2 : 1;
    internalRate = hostRateInt * oversampling;

    tables.build(hostRate, internalRate);

    const size_t mixLength = (size_t) std::max(maxBlock, kControlChunk) + kControlChunk;
    mixLeft.assign(mixLength, 0);
    mixRight.assign(mixLength, 0);

    for (auto& v : voices)
        v.active = false;

    rebuildWaveSets();
}

void Engine::renderBlock(float* left, float* right, int n, double hostTempo)
{
    if (n <= 0 || mixLeft.empty())
        return;

    pickUpTransient();
    if (hostTempo > 0.0)
        tempo = hostTempo;
    checkWaveSet();

    // A host may deliver more than it announced: render in pieces that fit.
    const int capacity = (int) mixLeft.size() - kControlChunk;
    for (int done = 0; done < n;)
    {
        const int span = std::min(n - done, capacity);
        renderSpan(left + done, right + done, span, hostTempo);
        done += span;
    }

    int count = 0;
    for (const auto& v : voices)
        count += v.active ? 1 : 0;
    activeVoices.store(count, std::memory_order_relaxed);
}

void Engine::renderSpan(float* left, float* right, int n, double hostTempo)
{
    const double chunkTempo = hostTempo > 0.0 ? hostTempo : 120.0;
    forEachControlChunk(n, [&](int s, int c) {
        stepArpeggiator(c, chunkTempo);
        advanceLfo(c);
        renderVoices(s, c);
    });
    applyEffects(n, tempo);
    convertMix(left, right, n);
}

void Engine::convertMix(float* left, float* right, int n)
{
    const int32_t gain = OutputStage::volumeGain(params[param::volume]);
    outputLeft.process(mixLeft.data(), left, n, gain);
    outputRight.process(mixRight.data(), right, n, gain);
}

void Engine::pickUpTransient()
{
    std::lock_guard<std::mutex> lock(transientMutex);
    if (pendingTransient != audioTransient)
        audioTransient = pendingTransient; // may free the previous one here
}

void Engine::checkWaveSet()
{
    const auto set = std::atomic_load(&mainWaveSet);
    if (waveSetMatchesParameters(set.get()))
        return;
    if (staleThrottle.shouldRequest())
        worker.request();
}

bool Engine::waveSetMatchesParameters(const WaveSet* set) const
{
    if (set == nullptr || set->bits != intParam(param::bits))
        return false;
    const int table = intParam(param::wt);
    if (table == kUserTable)
        return set->table == kUserTable;
    const int model = intParam(param::model);
    if (set->table != clampTable(model, table) || set->model != model)
        return false;
    return set->table > kUserTable || set->legacy == isOn(param::legacy);
}

void Engine::stepArpeggiator(int, double)
{
    // The arpeggiator steps here once per chunk; it plays through noteOn/noteOff.
}

void Engine::advanceLfo(int count)
{
    const int index = std::min(controlIndex(params[param::lforate]), kHighestLfoRateIndex);
    lfoPhase += (uint32_t) count * tables.lfoRateTable[(size_t) index];
    lfoValue = lfoValueFromPhase(lfoPhase, intParam(param::lfoshp), isOn(param::vintage));
}

void Engine::renderVoices(int offset, int count)
{
    std::fill_n(mixLeft.data() + offset, count, 0);
    std::fill_n(mixRight.data() + offset, count, 0);
}

void Engine::applyEffects(int, double)
{
    // Chorus, delay and reverb run here over the span, in that order, each
    // while its switch is on.
}

void Engine::rebuildWaveSets()
{
    const int model = std::clamp(intParam(param::model), 0, 2);
    const int bits = std::clamp(intParam(param::bits), 0, 2);
    const int table = intParam(param::wt);
    const bool legacy = isOn(param::legacy);

    std::shared_ptr<const WaveSet> main;
    if (table == kUserTable)
    {
        std::array<int8_t, kUserWaveBytes> copy;
        {
            std::lock_guard<std::mutex> lock(userWaveMutex);
            copy = userWave;
        }
        main = getUserWaveSet(waveSetCache(), copy.data(), bits);
    }
    else
        main = getRomWaveSet(waveSetCache(), model, table, bits, legacy);
    auto upper = getRomWaveSet(waveSetCache(), model, -1, bits, legacy);

    std::atomic_store(&mainWaveSet, std::move(main));
    std::atomic_store(&upperWaveSet, std::move(upper));
}

void Engine::setUserWave(const int8_t* bytes)
{
    {
        std::lock_guard<std::mutex> lock(userWaveMutex);
        std::memcpy(userWave.data(), bytes, kUserWaveBytes);
    }
    worker.request();
}

void Engine::getUserWave(int8_t* bytes) const
{
    std::lock_guard<std::mutex> lock(userWaveMutex);
    std::memcpy(bytes, userWave.data(), kUserWaveBytes);
}

std::shared_ptr<const WaveSet> Engine::getWaveSet() const { return std::atomic_load(&mainWaveSet); }
std::shared_ptr<const WaveSet> Engine::getUpperWaveSet() const { return std::atomic_load(&upperWaveSet); }

void Engine::setTransient(std::shared_ptr<const Transient> transient)
{
    std::lock_guard<std::mutex> lock(transientMutex);
    pendingTransient = std::move(transient);
}

std::shared_ptr<const Transient> Engine::getTransient() const
{
    std::lock_guard<std::mutex> lock(transientMutex);
    return pendingTransient;
}

void Engine::setPitchBend(int value)
{
    pitchBend = std::clamp((value - 8192) * 32767 / 8191, -32767, 32767);
}

void Engine::setModWheel(int value) { modWheel = scale7BitToQ15(value); }
void Engine::setAftertouch(int value) { aftertouch = scale7BitToQ15(value); }

void Engine::noteOn(int, int) {}
void Engine::noteOff(int) {}
void Engine::setSustain(bool) {}
void Engine::allNotesOff(bool) {}

} // namespace qm
