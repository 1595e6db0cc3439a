// The engine's side of the arpeggiator: keys from the keyboard go into its
// list, and its notes are played by the voice allocation, so every keyboard
// mode applies to them.
#include "engine/Engine.h"

namespace qm {

struct Engine::ArpVoices final : ArpVoiceSink
{
    explicit ArpVoices(Engine& e) : engine(e) {}
    void startNote(int key, int velocity) override { engine.startNote(key, velocity); }
    void releaseNote(int key) override { engine.releaseNote(key); }
    Engine& engine;
};

// The velocity is kept for the arpeggio notes only; no sounding voice is
// touched until the next step starts one.
void Engine::arpKeyOn(int key, int velocity)
{
    arpeggiator.keyOn(key, velocity);
    lastNote = key;
}

void Engine::arpKeyOff(int key)
{
    ArpVoices sink(*this);
    arpeggiator.keyOff(key, isOn(param::arpon), sink);
}

void Engine::arpClear() { arpeggiator.clear(); }

void Engine::stepArpeggiator(int count, double chunkTempo)
{
    ArpVoices sink(*this);
    arpeggiator.step(count, chunkTempo, hostRate, ArpSettings::fromParams(params),
                     tables.arpRateTable.data(), sink);
}

} // namespace qm
