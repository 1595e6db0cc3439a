// The host's transport as LV2 hosts send it: time:Position objects in the
// event input, whenever it changes. Tempo, metre, whether it plays and the
// time; between two positions the time runs on with the blocks.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

namespace qm::lv2 {

class Lv2PlayHead final : public juce::AudioPlayHead
{
public:
    Lv2PlayHead(const LV2_URID_Map& map, double sampleRate);

    // Reads a time:Position object; any other atom is ignored.
    void read(const LV2_Atom& atom);
    // After each block of the given length.
    void advance(int samples);

    juce::Optional<PositionInfo> getPosition() const override { return info; }

private:
    double sampleRate;
    juce::Optional<PositionInfo> info;
    double speed = 0.0;
    LV2_URID atomObject, atomBlank, atomFloat, atomDouble, atomInt, atomLong;
    LV2_URID position, frame, timeSpeed, beatUnit, beatsPerBar, beatsPerMinute;

    juce::Optional<double> number(const LV2_Atom* atom) const;
};

} // namespace qm::lv2
