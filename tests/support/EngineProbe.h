// Read access to the engine's inner state for tests only. The engine names
// this type as a friend, so its public interface stays what the processor
// and the editor need.
#pragma once

#include "engine/Engine.h"

#include <memory>
#include <utility>

namespace qm {

struct EngineProbe
{
    explicit EngineProbe(const Engine& e) : engine(e) {}

    int oversampling() const { return engine.oversampling; }
    int internalRate() const { return engine.internalRate; }
    const RateTables& tables() const { return engine.tables; }
    int mixCapacity() const { return static_cast<int>(engine.mixLeft.size()); }
    const int32_t* mix(int channel) const { return channel == 0 ? engine.mixLeft.data() : engine.mixRight.data(); }
    int32_t pitchBend() const { return engine.pitchBend; }
    int32_t modWheel() const { return engine.modWheel; }
    int32_t aftertouch() const { return engine.aftertouch; }
    uint32_t lfoPhase() const { return engine.lfoPhase; }
    int32_t lfoValue() const { return engine.lfoValue; }
    uint32_t rebuildRequestCount() const { return engine.worker.requestCount(); }
    uint64_t skippedSpans() const { return engine.skippedSpans; }
    uint32_t driftClock() const { return engine.driftClock; }
    double tempo() const { return engine.tempo; }
    const Voice& voice(int index) const { return engine.allocator.voices()[static_cast<size_t>(index)]; }
    int heldKeyCount() const { return engine.allocator.heldKeyCount(); }
    int heldKey(int index) const { return engine.allocator.heldKey(index); }
    int lastNote() const { return engine.allocator.getLastNote(); }
    const Arpeggiator& arpeggiator() const { return engine.arpeggiator; }
    int voiceBudget() const { return engine.allocator.voiceBudget(); }
    bool waveSetMatchesParameters(const WaveSet* set) const { return engine.waveSetMatchesParameters(set); }
    bool upperWaveSetMatchesParameters(const WaveSet* set) const { return engine.upperWaveSetMatchesParameters(set); }

    // Publishes `set` as the main wave set and returns the one it replaces;
    // only while no render runs.
    static std::shared_ptr<const WaveSet> replaceMainWaveSet(Engine& e, std::shared_ptr<const WaveSet> set)
    {
        return e.mainWaveSet.replace(std::move(set));
    }

    const Engine& engine;
};

} // namespace qm
