// Categories guessed for imported sounds: each rule, and that earlier rules
// win over later ones.
#include "library/CategoryClassifier.h"

#include <gtest/gtest.h>

namespace qm::test {

namespace {

using qm::param::Slot;

// A sound that falls through every rule but the last.
Preset brass()
{
    // Each value is chosen so that, together, they pass every earlier rule and fall through to
    // Brass.
    Preset p;
    auto& v = p.values;
    v[qm::param::semi1] = 24;
    v[qm::param::e2a] = 10;
    v[qm::param::e2s] = 40;
    v[qm::param::wt] = 0;
    v[qm::param::keymode] = 0;
    v[qm::param::e1wav] = 0;
    return p;
}

// A case holds the category expected, the slot values written over brass(), and a transient
// reference that is empty unless given.
struct Case
{
    const char* expected;
    std::vector<std::pair<Slot, float>> set;
    const char* ref = "";
};

TEST(CategoryClassifier, RulesInOrder)
{
    // Cases follow rule order, and pairs on either side of a limit mark where a rule stops: with
    // e3sub on and e3d at 26, e3amt 17 gives FX while 18 with semi1 at 7 gives Bass; with keymode
    // 3 and semi1 at 12, cutoff 29 gives Bass and 30 gives Lead. A transient reference wins over
    // an arpeggiator that is on.
    const Case cases[] = {
        { "Brass", {} },
        { "Transient", { { qm::param::arpon, 1 } }, "a.wav" },
        { "Arp", { { qm::param::arpon, 1 }, { qm::param::semi1, 0 } } },
        { "FX",
          { { qm::param::e3osc, 1 }, { qm::param::e3amt, 47 }, { qm::param::e3d, 26 }, { qm::param::semi1, 0 } } },
        { "FX", { { qm::param::e3sub, 1 }, { qm::param::e3amt, 17 }, { qm::param::e3d, 26 } } },
        { "Bass",
          { { qm::param::e3sub, 1 }, { qm::param::e3amt, 18 }, { qm::param::e3d, 26 }, { qm::param::semi1, 7 } } },
        { "Bass",
          { { qm::param::e3osc, 1 }, { qm::param::e3amt, 60 }, { qm::param::e3d, 25 }, { qm::param::semi1, 7.9f } } },
        { "Bass", { { qm::param::keymode, 3 }, { qm::param::semi1, 12 }, { qm::param::cutoff, 29 } } },
        { "Lead", { { qm::param::keymode, 3 }, { qm::param::semi1, 13 }, { qm::param::cutoff, 29 } } },
        { "Lead", { { qm::param::keymode, 3 }, { qm::param::semi1, 12 }, { qm::param::cutoff, 30 } } },
        { "Atmosphere", { { qm::param::e2a, 30 }, { qm::param::wt, 16 } } },
        { "Vox", { { qm::param::e2a, 16 }, { qm::param::wt, 27 } } },
        { "Sweep", { { qm::param::e2a, 29 }, { qm::param::e1wav, 26 } } },
        { "Pad", { { qm::param::e2a, 16 }, { qm::param::e1wav, 25 } } },
        { "Percussion", { { qm::param::e2s, 5 }, { qm::param::e2d, 21 }, { qm::param::wt, 2 } } },
        { "Bell", { { qm::param::e2s, 5 }, { qm::param::e2d, 22 }, { qm::param::wt, 19 } } },
        { "Pluck", { { qm::param::e2s, 5 }, { qm::param::e2d, 22 }, { qm::param::wt, 3 } } },
        { "Organ", { { qm::param::wt, 14 }, { qm::param::keymode, 3 } } },
        { "Organ", { { qm::param::wt, 22.9f } } }, // the wavetable number counts truncated
        { "Lead", { { qm::param::keymode, 3 }, { qm::param::e1wav, 40 } } },
        { "Sweep", { { qm::param::e1wav, 31 } } },
        { "Keys", { { qm::param::e2a, 5 } } },
        { "Brass", { { qm::param::e2a, 6 }, { qm::param::e1wav, 30 } } },
    };
    for (const Case& c : cases)
    {
        // Every case starts from brass() so that only the listed settings differ.
        Preset p = brass();
        for (const auto& [slot, v] : c.set)
            p.values[slot] = v;
        // Set even when empty, so only the Transient case carries a reference.
        p.transientRef = c.ref;
        // Cases have no names, so the message gives the expected category and how many settings
        // were changed.
        EXPECT_EQ(classifyCategory(p), c.expected) << c.expected << " case with " << c.set.size() << " settings";
    }
}

} // namespace

} // namespace qm::test
