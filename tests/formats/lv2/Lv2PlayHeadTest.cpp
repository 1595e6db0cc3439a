// The host's transport as LV2 hosts send it (time:Position objects): tempo,
// metre, whether it plays and where, running on between positions.
#include "formats/lv2/Lv2PlayHead.h"
#include "formats/lv2/Lv2AtomUtil.h"

#include <lv2/time/time.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qm::test {
namespace {

// A URID map as a host keeps one.
struct UridMap
{
    // Each URI not seen before gets the next id, counting from 1, because the size is read before
    // emplace inserts; a URI seen again keeps its first id, since emplace never overwrites, so 0
    // is never handed out.
    static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& ids = static_cast<UridMap*>(handle)->ids;
        return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
    }
    std::map<std::string, LV2_URID> ids;
    // The handle is this object, so the feature refers to this UridMap and is only good while this
    // object lives where it is.
    LV2_URID_Map feature { this, &UridMap::map };
    LV2_URID operator()(const char* uri) { return map(this, uri); }
};

// The defaults are a playing 4/4 transport at 120 bpm from frame 0; type lets a test forge an
// object that is not a position.
struct Position
{
    float bpm = 120.0f;
    float beatsPerBar = 4.0f;
    int beatUnit = 4;
    float speed = 1.0f;
    int64_t frame = 0;
    const char* type = LV2_TIME__Position;
};

// The object as a host's forge writes it.
std::vector<uint8_t> positionAtom(UridMap& ids, const Position& p)
{
    std::vector<uint8_t> buffer(1024);
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &ids.feature);
    lv2_atom_forge_set_buffer(&forge, buffer.data(), buffer.size());
    LV2_Atom_Forge_Frame frame;
    // Object id 0 and otype from p.type, then five key/value pairs in a fixed order; the URIs are
    // mapped through the same UridMap the play head uses, so their ids agree.
    lv2_atom_forge_object(&forge, &frame, 0, ids(p.type));
    lv2_atom_forge_key(&forge, ids(LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float(&forge, p.bpm);
    lv2_atom_forge_key(&forge, ids(LV2_TIME__beatsPerBar));
    lv2_atom_forge_float(&forge, p.beatsPerBar);
    lv2_atom_forge_key(&forge, ids(LV2_TIME__beatUnit));
    lv2_atom_forge_int(&forge, p.beatUnit);
    lv2_atom_forge_key(&forge, ids(LV2_TIME__speed));
    lv2_atom_forge_float(&forge, p.speed);
    lv2_atom_forge_key(&forge, ids(LV2_TIME__frame));
    lv2_atom_forge_long(&forge, p.frame);
    // Popping the frame closes the object and sets its body size; the atom sits at the start of
    // the returned buffer.
    lv2_atom_forge_pop(&forge, &frame);
    return buffer;
}

// Tests pass it a temporary vector, which lives only until the end of that full expression, so
// read gets the atom for that one call.
const LV2_Atom& atomIn(const std::vector<uint8_t>& buffer) { return *reinterpret_cast<const LV2_Atom*>(buffer.data()); }

TEST(Lv2PlayHead, ReadsTheHostsPositionAndRunsOnWhilePlaying)
{
    UridMap ids;
    lv2::Lv2PlayHead head(ids.feature, 48000.0);
    // No position until a time:Position has been read.
    EXPECT_FALSE(head.getPosition().hasValue()) << "no tempo before the host sends one";

    // 100 bpm, 3 beats per bar, beat unit 4, speed 1 (playing), at frame 4800.
    head.read(atomIn(positionAtom(ids, { 100.0f, 3.0f, 4, 1.0f, 4800 })));
    auto position = head.getPosition();
    ASSERT_TRUE(position.hasValue());
    EXPECT_EQ(*position->getBpm(), 100.0);
    EXPECT_EQ(position->getTimeSignature()->numerator, 3);
    EXPECT_EQ(position->getTimeSignature()->denominator, 4);
    EXPECT_TRUE(position->getIsPlaying());
    EXPECT_EQ(*position->getTimeInSamples(), 4800);

    // With a nonzero speed, advancing runs the time on: 4800 + 480 = 5280.
    head.advance(480);
    EXPECT_EQ(*head.getPosition()->getTimeInSamples(), 5280);

    // Stopped: the time stands; the tempo stays what the host said.
    head.read(atomIn(positionAtom(ids, { 90.0f, 4.0f, 4, 0.0f, 9600 })));
    // Speed 0 means stopped, so advancing leaves the time at the frame the host sent, 9600.
    head.advance(480);
    EXPECT_FALSE(head.getPosition()->getIsPlaying());
    EXPECT_EQ(*head.getPosition()->getTimeInSamples(), 9600);
    EXPECT_EQ(*head.getPosition()->getBpm(), 90.0);
}

TEST(Lv2PlayHead, IgnoresOtherObjectsAndValuesOutOfReason)
{
    UridMap ids;
    lv2::Lv2PlayHead head(ids.feature, 44100.0);
    Position other;
    // An object of any other type changes nothing, so there is still no position.
    other.type = "urn:example:not-a-position";
    head.read(atomIn(positionAtom(ids, other)));
    EXPECT_FALSE(head.getPosition().hasValue());

    head.read(atomIn(positionAtom(ids, { 120.0f, 4.0f, 4, 1.0f, 0 })));
    // A negative tempo and a zero bar length and beat unit are refused, and the 120 bpm and 4/4
    // read before stay.
    head.read(atomIn(positionAtom(ids, { -5.0f, 0.0f, 0, 1.0f, 0 })));
    EXPECT_EQ(*head.getPosition()->getBpm(), 120.0) << "a tempo of no beats per minute";
    EXPECT_EQ(head.getPosition()->getTimeSignature()->numerator, 4) << "a metre of no beats";

    // Size 4 is less than the id and otype an object body starts with, so read must not go past
    // it.
    const LV2_Atom truncated { 4, ids(LV2_ATOM__Object) }; // shorter than an object's body
    head.read(truncated);
    EXPECT_EQ(*head.getPosition()->getBpm(), 120.0);
}

} // namespace
} // namespace qm::test
