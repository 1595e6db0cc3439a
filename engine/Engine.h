// The synthesizer engine: parameter slots, voices, global LFO, wave sets,
// effects and the output stage. Plain C++; audio is 32-bit integer (Q20 mix).
#pragma once

#include "engine/ChunkWalk.h"
#include "engine/OutputStage.h"
#include "engine/RateTables.h"
#include "engine/RebuildWorker.h"
#include "engine/Voice.h"
#include "plugin/ParamDefs.h"
#include "wavetables/WaveSet.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qm {

struct Transient;

constexpr int kUserWaveBytes = 512;

// Values the voice render publishes for the editor.
struct DisplayValues
{
    std::atomic<int32_t> oscPos { 0 };
    std::atomic<int32_t> subPos { 0 };
    std::atomic<int32_t> cutoffValue { 10240 }; // 1/256 cutoff step
    std::atomic<int32_t> env1Level { 0 };       // Q30 level >> 15
    std::atomic<int32_t> env2Level { 0 };
};

class Engine
{
public:
    Engine();  // starts the worker thread
    ~Engine(); // stops and joins it

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Message or host thread. maxBlock is the largest span renderBlock will get
    // in one piece; larger spans are rendered in pieces.
    void prepare(double sampleRate, int maxBlock);

    // Audio thread.
    void renderBlock(float* left, float* right, int n, double tempo);

    // Any thread: builds and publishes the main and upper wave sets.
    void rebuildWaveSets();
    void setUserWave(const int8_t* bytes);
    void getUserWave(int8_t* bytes) const;
    std::shared_ptr<const WaveSet> getWaveSet() const;
    std::shared_ptr<const WaveSet> getUpperWaveSet() const;

    void setTransient(std::shared_ptr<const Transient> transient);
    std::shared_ptr<const Transient> getTransient() const;

    // Controller inputs (audio thread).
    void setPitchBend(int value);  // 0..16383
    void setModWheel(int value);   // 0..127
    void setAftertouch(int value); // 0..127

    // Keyboard inputs (audio thread).
    void noteOn(int key, int velocity);
    void noteOff(int key);
    void setSustain(bool down);
    void allNotesOff(bool hard);

    // Parameter slots: plain floats, written by the processor without a lock.
    float params[kNumParams];

    DisplayValues display;
    int getActiveVoices() const { return activeVoices.load(std::memory_order_relaxed); }

    // Read access for the editor and tests.
    double getHostRate() const { return hostRate; }
    int getHostRateInt() const { return hostRateInt; }
    int getOversampling() const { return oversampling; }
    int getInternalRate() const { return internalRate; }
    const RateTables& getTables() const { return tables; }
    int getMixCapacity() const { return (int) mixLeft.size(); }
    int32_t getPitchBend() const { return pitchBend; }
    int32_t getModWheel() const { return modWheel; }
    int32_t getAftertouch() const { return aftertouch; }
    int32_t getLfoValue() const { return lfoValue; }
    uint32_t getLfoPhase() const { return lfoPhase; }
    uint32_t getMismatchCount() const { return staleThrottle.mismatchCount; }
    uint32_t getRebuildRequestCount() const { return worker.requestCount(); }
    double getTempo() const { return tempo; }
    const Voice& getVoice(int index) const { return voices[(size_t) index]; }

    // The mix stage for one span: everything before the float conversion.
    // Exposed so the output stage can be tested on a known mix.
    void convertMix(float* left, float* right, int n);
    int32_t* mixBuffer(int channel) { return channel == 0 ? mixLeft.data() : mixRight.data(); }

    // Whether a published set is the one the parameters ask for.
    bool waveSetMatchesParameters(const WaveSet* set) const;

private:
    void renderSpan(float* left, float* right, int n, double tempo);
    void pickUpTransient();
    void checkWaveSet();
    void stepArpeggiator(int count, double tempo);
    void advanceLfo(int count);
    void renderVoices(int offset, int count);
    void applyEffects(int n, double tempo);

    bool isOn(int slot) const { return params[slot] >= 0.5f; }
    int intParam(int slot) const { return (int) params[slot]; }

    // Rates
    double hostRate = 44100.0;
    int hostRateInt = 44100;
    int oversampling = 2;
    int internalRate = 88200;

    RateTables tables;

    std::array<Voice, kMaxVoices> voices {};
    int32_t panCounter = 0;

    // Controllers
    int32_t modWheel = 0;   // Q15
    int32_t aftertouch = 0; // Q15
    int32_t pitchBend = 0;  // signed Q15

    // Global LFO
    uint32_t lfoPhase = 0;
    int32_t lfoValue = 0;

    // Mix and output
    std::vector<int32_t> mixLeft, mixRight;
    OutputStage outputLeft, outputRight;

    // Wave sets: only touched with atomic shared-pointer load and store.
    std::shared_ptr<const WaveSet> mainWaveSet;
    std::shared_ptr<const WaveSet> upperWaveSet;
    StaleSetThrottle staleThrottle;

    // User wavetable
    std::array<int8_t, kUserWaveBytes> userWave {};
    mutable std::mutex userWaveMutex;

    // Transient hand-over
    std::shared_ptr<const Transient> pendingTransient;
    mutable std::mutex transientMutex;
    std::shared_ptr<const Transient> audioTransient;

    double tempo = 120.0;
    std::atomic<int> activeVoices { 0 };

    // Last member: its thread starts once everything above exists and is
    // joined before anything above is destroyed.
    RebuildWorker worker;
};

} // namespace qm
