// The engine's keyboard inputs. While the arpeggiator is on, keys go into its
// list and its notes are played by the voice allocation, so every keyboard
// mode applies to them; otherwise keys start and release notes directly.
#include "engine/Engine.h"

namespace qm {

struct Engine::ArpVoices final : ArpVoiceSink
{
    explicit ArpVoices(Engine& e) : engine(e) {}
    void startNote(int key, int velocity) override { engine.startNote(key, velocity); }
    void releaseNote(int key) override { engine.releaseNote(key); }
    Engine& engine;
};

void Engine::startNote(int key, int velocity)
{
    silenceKnown = false;
    const bool fromSilence = allocator.startNote(key, velocity);
    if (fromSilence && isOn(param::lfosync))
        restartLfo();
}

void Engine::releaseNote(int key)
{
    silenceKnown = false;
    allocator.releaseNote(key);
}

void Engine::noteOn(int key, int velocity)
{
    if (velocity >= 1)
        expression.assignKey(key, 0);
    takeParams();
    if (velocity < 1)
    {
        noteOff(key);
        return;
    }
    pickUpKeyTuning();
    if (!keySounds(allocator.keyTuning(), key))
        return; // an unmapped key: not even held, so no stack returns to it
    silenceKnown = false;
    allocator.pressKey(key);
    if (isOn(param::arpon))
        arpKeyOn(key, velocity);
    else
        startNote(key, velocity);
}

void Engine::noteOnFromChannel(int key, int velocity, int channel)
{
    noteOn(key, velocity);
    if (velocity >= 1)
        expression.assignKey(key, channel);
}

void Engine::noteOff(int key)
{
    takeParams();
    silenceKnown = false;
    allocator.releaseKey(key);
    arpKeyOff(key); // the arpeggiator's list forgets the key in either case
    if (!isOn(param::arpon))
        releaseNote(key);
}

void Engine::setSustain(bool down)
{
    takeParams();
    silenceKnown = false;
    allocator.setSustain(down);
}

void Engine::allNotesOff(bool hard)
{
    takeParams();
    arpeggiator.clear();
    silenceKnown = false;
    allocator.allNotesOff(hard);
}

// The velocity is kept for the arpeggio notes only; no sounding voice is
// touched until the next step starts one.
void Engine::arpKeyOn(int key, int velocity)
{
    arpeggiator.keyOn(key, velocity);
    allocator.setLastNote(key);
}

void Engine::arpKeyOff(int key)
{
    ArpVoices sink(*this);
    arpeggiator.keyOff(key, isOn(param::arpon), sink);
}

void Engine::stepArpeggiator(int count, double chunkTempo)
{
    ArpVoices sink(*this);
    arpeggiator.step(count, chunkTempo, hostRate, ArpSettings::fromParams(blockParams), tables.arpRateTable.data(),
                     sink);
}

} // namespace qm
