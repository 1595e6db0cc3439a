/*
 * Turns the host's time:Position objects into JUCE position info. The constructor maps the URIDs
 * once. read lays whatever fields a position carries over the last known info, and advance moves
 * the time on by speed times the block length, so getPosition between two positions runs on from
 * the last one.
 */
#include "formats/lv2/Lv2PlayHead.h"

#include "formats/lv2/Lv2AtomUtil.h"
#include <lv2/time/time.h>

namespace qm::lv2 {

Lv2PlayHead::Lv2PlayHead(const LV2_URID_Map& map, double rate) : sampleRate(rate)
{
    auto id = [&map](const char* uri) { return map.map(map.handle, uri); };
    atomObject = id(LV2_ATOM__Object);
    atomBlank = id(LV2_ATOM__Blank);
    atomFloat = id(LV2_ATOM__Float);
    atomDouble = id(LV2_ATOM__Double);
    atomInt = id(LV2_ATOM__Int);
    atomLong = id(LV2_ATOM__Long);
    position = id(LV2_TIME__Position);
    frame = id(LV2_TIME__frame);
    timeSpeed = id(LV2_TIME__speed);
    beatUnit = id(LV2_TIME__beatUnit);
    beatsPerBar = id(LV2_TIME__beatsPerBar);
    beatsPerMinute = id(LV2_TIME__beatsPerMinute);
}

// Accepts any of the four numeric atom types whose size covers its body; anything else counts as
// absent.
juce::Optional<double> Lv2PlayHead::number(const LV2_Atom* atom) const
{
    if (atom == nullptr)
        return {};
    if (atom->type == atomFloat && atom->size >= sizeof(float))
        return static_cast<double>(reinterpret_cast<const LV2_Atom_Float*>(atom)->body);
    if (atom->type == atomDouble && atom->size >= sizeof(double))
        return reinterpret_cast<const LV2_Atom_Double*>(atom)->body;
    if (atom->type == atomInt && atom->size >= sizeof(int32_t))
        return static_cast<double>(reinterpret_cast<const LV2_Atom_Int*>(atom)->body);
    if (atom->type == atomLong && atom->size >= sizeof(int64_t))
        return static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(atom)->body);
    return {};
}

void Lv2PlayHead::read(const LV2_Atom& atom)
{
    if ((atom.type != atomObject && atom.type != atomBlank) || atom.size < sizeof(LV2_Atom_Object_Body))
        return;
    const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&atom);
    if (object->body.otype != position)
        return;

    const LV2_Atom *atomFrame = nullptr, *atomSpeed = nullptr, *atomBeatUnit = nullptr, *atomBeatsPerBar = nullptr,
                   *atomBpm = nullptr;
    lv2_atom_object_get(object, frame, &atomFrame, timeSpeed, &atomSpeed, beatUnit, &atomBeatUnit, beatsPerBar,
                        &atomBeatsPerBar, beatsPerMinute, &atomBpm, 0);

    // Fields the object leaves out keep their previous values.
    PositionInfo next = info.orFallback(PositionInfo {});
    // Speed is kept across objects: a position without one keeps the last speed, which also
    // decides whether the transport plays.
    if (const auto v = number(atomSpeed))
        speed = *v;
    next.setIsPlaying(speed != 0.0);
    // Tempi outside (0, 10000) are ignored, e.g. 0 keeps the last tempo.
    if (const auto bpm = number(atomBpm); bpm && *bpm > 0.0 && *bpm < 10000.0)
        next.setBpm(*bpm);
    const auto perBar = number(atomBeatsPerBar);
    const auto unit = number(atomBeatUnit);
    // Metre values outside 1..64 are ignored and fractions are truncated, e.g. 6.5 beats per bar
    // becomes 6.
    if (perBar && unit && *perBar >= 1.0 && *perBar <= 64.0 && *unit >= 1.0 && *unit <= 64.0)
        next.setTimeSignature(TimeSignature { static_cast<int>(*perBar), static_cast<int>(*unit) });
    if (const auto f = number(atomFrame))
    {
        next.setTimeInSamples(static_cast<int64_t>(*f));
        next.setTimeInSeconds(*f / sampleRate);
    }
    info = next;
}

void Lv2PlayHead::advance(int samples)
{
    // With no position yet or a stopped transport, the time stays where it is.
    if (!info.hasValue() || speed == 0.0)
        return;
    // Time moves by samples times speed, e.g. 512 samples at speed 0.5 and 48000 Hz add 256
    // samples and about 0.0053 s.
    const double seconds = samples * speed / sampleRate;
    if (const auto t = info->getTimeInSamples())
        info->setTimeInSamples(*t + static_cast<int64_t>(samples * speed));
    if (const auto s = info->getTimeInSeconds())
        info->setTimeInSeconds(*s + seconds);
}

} // namespace qm::lv2
