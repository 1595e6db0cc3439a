// The synthesizer engine: parameter slots, voices, global LFO, wave sets,
// effects and the output stage. Plain C++; audio is 32-bit integer (Q20 mix).
#pragma once

#include "core/SampleRate.h"
#include "effects/Chorus.h"
#include "effects/Delay.h"
#include "effects/Reverb.h"
#include "engine/frame/Arpeggiator.h"
#include "engine/frame/AudioHandOver.h"
#include "engine/frame/KeyTuning.h"
#include "engine/frame/NoteExpression.h"
#include "engine/frame/OutputStage.h"
#include "engine/frame/RebuildWorker.h"
#include "engine/frame/VoiceAllocator.h"
#include "engine/frame/VoiceRender.h"
#include "engine/frame/WaveSetRetirement.h"
#include "engine/voice/ChunkWalk.h"
#include "engine/voice/ControlUpdate.h"
#include "engine/voice/RateTables.h"
#include "engine/voice/Transient.h"
#include "engine/voice/Voice.h"
#include "params/ParamDefs.h"
#include "params/ParamValues.h"
#include "wavetables/UserWave.h"
#include "wavetables/WaveSet.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace qm {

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
    std::shared_ptr<const WaveSet> getWaveSet() const;
    std::shared_ptr<const WaveSet> getUpperWaveSet() const;

    void setTransient(std::shared_ptr<const Transient> transient);
    std::shared_ptr<const Transient> getTransient() const;

    // Any thread: the pitches the keys play from the next block or note on;
    // null is twelve equal.
    void setKeyTuning(std::shared_ptr<const KeyTuning> tuning) { keyTuning.publish(std::move(tuning)); }
    std::shared_ptr<const KeyTuning> getKeyTuning() const { return keyTuning.published(); }

    // Controller inputs (audio thread).
    void setPitchBend(int value);  // 0..16383
    void setModWheel(int value);   // 0..127
    void setAftertouch(int value); // 0..127

    // Keyboard inputs (audio thread).
    void noteOn(int key, int velocity);
    void noteOff(int key);
    void setSustain(bool down);
    void allNotesOff(bool hard);

    // Per-note expression inputs (audio thread; see NoteExpression). A note
    // from noteOnFromChannel follows its channel (1..16); a note from noteOn
    // follows none.
    void noteOnFromChannel(int key, int velocity, int channel);
    void setChannelPitch(int channel, int32_t pitch); // 1/256 semitone
    void setChannelPressure(int channel, int value);  // 0..127
    void setChannelSlide(int channel, int value);     // 0..127
    void resetExpression();

    // Parameter slots, written by the processor without a lock from any
    // thread; threads other than the writer use loadSlot/storeSlot
    // (ParamSlots.h). The audio thread renders from its own copy (below).
    float params[kNumParams];

    // The kernel of the voices' per-sample work: the fastest this processor
    // runs unless set. All kernels give the same output; tests and
    // benchmarks choose one. False (and no change) when it is unavailable.
    // Not while rendering.
    bool setVoiceKernel(VoiceKernel kernel);
    VoiceKernel getVoiceKernel() const { return voiceKernel; }

    // Whether spans with no voice sounding and every effect settled are
    // skipped: zeros out, positions and phases moved on, no per-sample work.
    // The output is the same either way; tests turn it off to compare, or to
    // read the inner mix, which a skipped span leaves unwritten. Not while
    // rendering.
    void setSilenceSkipping(bool on) { skipSilence = on; }

    // Values the audio thread publishes for the editor.
    DisplayValues display;
    int getActiveVoices() const { return activeVoices.load(std::memory_order_relaxed); }

private:
    friend struct EngineProbe; // tests read the inner state through it

    void renderSpan(float* left, float* right, int n, double tempo);
    void pickUpTransient() { audioTransient = transientHandOver.take(); }
    void pickUpKeyTuning() { allocator.setKeyTuning(keyTuning.take()); }
    void checkWaveSet();
    void stepArpeggiator(int count, double tempo);
    void advanceLfo(int count);
    // A key-synced LFO's restart, at a note from silence.
    void restartLfo();
    // The voices' part of the mix from `offset`, `count` samples, all within
    // one control chunk: at its start every voice takes its control update,
    // later in it only a voice started since.
    void renderVoices(int offset, int count);

    // A span's mix that may be left unwritten: while `held`, every sample of
    // it is (left, right) and mixLeft and mixRight hold nothing of it.
    struct HeldMix
    {
        bool held = true;
        int32_t left = 0;
        int32_t right = 0;
    };
    void writeHeldMix(HeldMix& mix, int n);
    void applyEffects(int n, double tempo, HeldMix& mix);
    void convertMix(float* left, float* right, int n, HeldMix& mix);

    // No voice active and the decimators' history silent: the voices' mix
    // of the next chunk is exact silence. Once found, known until a keyboard
    // input or a voice render (silenceKnown).
    bool voicesSilent();
    // What renderVoices does to the engine for a chunk with no voice active.
    void skipSilentChunk();
    // The drift steps that fall due over one chunk.
    int takeDriftSteps();

    // Whether a published set is the one the parameters ask for.
    bool waveSetMatchesParameters(const WaveSet* set) const;
    bool upperWaveSetMatchesParameters(const WaveSet* set) const;

    // Notes to the voice allocation, from the keyboard or the arpeggiator
    // (EngineKeyboard.cpp); a note from silence restarts a key-synced LFO.
    void startNote(int key, int velocity);
    void releaseNote(int key);

    // Keys handed to the arpeggiator while it is on.
    void arpKeyOn(int key, int velocity);
    void arpKeyOff(int key);
    struct ArpVoices; // plays the arpeggiator's notes through startNote/releaseNote

    // Copies every slot of params into blockParams, each read atomically.
    void takeParams();

    bool isOn(int slot) const { return blockParams[slot] >= 0.5f; }
    int intParam(int slot) const { return static_cast<int>(blockParams[slot]); }

    // The audio thread's copy of params, taken at the start of every block and
    // every keyboard input: a block renders one consistent set of values, and
    // the render reads plain floats that no other thread writes.
    float blockParams[kNumParams];

    // Rates
    double hostRate = kFallbackRate;
    int hostRateInt = 44100;
    int oversampling = 2;
    int internalRate = 88200;

    RateTables tables;

    VoiceAllocator allocator { blockParams, tables };

    VoiceRenderBuffers voiceBuffers;
    VoiceKernel voiceKernel = preferredVoiceKernel();
    Arpeggiator arpeggiator;

    // Controllers
    NoteExpression expression;
    ChunkControlsCache chunkControls; // the chunks' controls, kept while the parameters hold
    ChunkControls voiceControls;      // a copy of the chunk's controls with one note's expression
    int32_t modWheel = 0;             // Q15
    int32_t aftertouch = 0;           // Q15
    int32_t pitchBend = 0;            // signed Q15

    // Drift steps due, with kDriftClockBits fraction bits (see RateTables)
    uint32_t driftClock = 0;

    // Global LFO
    uint32_t lfoPhase = 0;
    int32_t lfoValue = 0;

    // Mix and output
    std::vector<int32_t> mixLeft, mixRight;
    OutputStage outputLeft, outputRight;

    // Effects over the summed voices; each keeps its state while switched off.
    Chorus chorus;
    Delay delay;
    Reverb reverb;

    PublishedWaveSet mainWaveSet;
    PublishedWaveSet upperWaveSet;
    StaleSetThrottle staleThrottle;
    RenderEpoch renderEpoch;         // odd while renderBlock runs
    RetiredWaveSets retiredWaveSets; // replaced sets a render may still hold

    // User wavetable
    UserWave userWave {};
    mutable std::mutex userWaveMutex;

    // The transient and the key tuning reach the audio thread without a wait
    // or a free there (AudioHandOver).
    AudioHandOver<Transient> transientHandOver;
    const Transient* audioTransient = nullptr; // audio thread only
    AudioHandOver<KeyTuning> keyTuning;

    double tempo = 120.0;
    std::atomic<int> activeVoices { 0 };

    // Host samples of the current control chunk rendered so far (0: the next
    // sample starts a chunk). Chunks run on across render calls, so that the
    // sound does not depend on how the host cuts its blocks.
    int chunkPosition = 0;

    bool skipSilence = true;
    bool silenceKnown = false; // voicesSilent() holds; cleared by whatever may start a voice
    bool setsPlayable = false; // the published wave sets can play, as checkWaveSet last saw them
    uint64_t skippedSpans = 0; // spans whose output was written as zeros without rendering

    // Last member: its thread starts once everything above exists and is
    // joined before anything above is destroyed.
    RebuildWorker worker;
};

} // namespace qm
