// A recording voice sink and a chunk clock for driving qm::Arpeggiator alone.
#pragma once

#include "engine/frame/Arpeggiator.h"
#include "engine/voice/RateTables.h"

#include <vector>

namespace arptest {

struct NoteEvent
{
    bool start; // false: release
    int key;
    int velocity; // starts only
    long sample;  // start of the chunk the event came from
};

struct RecordingSink : qm::ArpVoiceSink
{
    std::vector<NoteEvent> events;
    long now = 0;

    void startNote(int key, int velocity) override { events.push_back({ true, key, velocity, now }); }
    void releaseNote(int key) override { events.push_back({ false, key, 0, now }); }

    std::vector<int> startedKeys() const
    {
        std::vector<int> keys;
        for (const auto& e : events)
            if (e.start)
                keys.push_back(e.key);
        return keys;
    }
    std::vector<long> startTimes() const
    {
        std::vector<long> times;
        for (const auto& e : events)
            if (e.start)
                times.push_back(e.sample);
        return times;
    }
};

// Runs the arpeggiator in 32-sample chunks at 44100 Hz.
struct ArpRig
{
    static constexpr double kRate = 44100.0;
    qm::Arpeggiator arp;
    qm::ArpSettings settings;
    qm::RateTables tables;
    RecordingSink sink;
    double tempo = 120.0;

    ArpRig()
    {
        tables.build(kRate, 88200);
        settings.on = true;
    }

    void chunk(int samples = qm::kControlChunk)
    {
        arp.step(samples, tempo, kRate, settings, tables.arpRateTable.data(), sink);
        sink.now += samples;
    }

    // Runs chunks until `count` more notes have started.
    void runSteps(int count)
    {
        const size_t target = sink.startedKeys().size() + static_cast<size_t>(count);
        for (int guard = 0; sink.startedKeys().size() < target && guard < 10000000; ++guard)
            chunk();
    }

    void keyOn(int key, int velocity = 100) { arp.keyOn(key, velocity); }
    void keyOff(int key) { arp.keyOff(key, settings.on, sink); }
};

} // namespace arptest
