// Reading Scala scale and keyboard map files: what the archive's files hold
// is read, and a broken file is refused with the line it is broken on.
#include "library/KeyboardMap.h"
#include "library/ScalaScale.h"
#include "library/Tuning.h"

#include <gtest/gtest.h>

#include <string>

namespace qm::test {

namespace {

TEST(ScalaFiles, ReadsCommentsDescriptionsRatiosCentsAndLineEnds)
{
    // CRLF line ends, a byte order mark, an empty description, text after
    // the values, blank lines between pitches, a whole-number ratio.
    const std::string text = "\xEF\xBB\xBF! odd.scl\r\n!\r\n\r\n 3 pitches\r\n 150.5 cents\r\n\r\n3/2 fifth\r\n2\r\n";
    std::string problem;
    const auto scale = ScalaScale::parse(text, problem);
    ASSERT_TRUE(scale.has_value()) << problem;
    EXPECT_EQ(scale->description(), "");
    EXPECT_EQ(scale->size(), 3);
    EXPECT_DOUBLE_EQ(scale->degreeCents(1), 150.5);
    EXPECT_DOUBLE_EQ(scale->degreeCents(3), 1200.0);
    EXPECT_DOUBLE_EQ(scale->degreeCents(-2), 150.5 - 1200.0);

    // A map may leave out its last entries: those keys are silent.
    const auto map = KeyboardMap::parse("! short.kbm\n4\n0\n127\n60\n60\n261.6\n3\n0\nx\n", problem);
    ASSERT_TRUE(map.has_value()) << problem;
    EXPECT_EQ(map->mapSize(), 4);
    EXPECT_EQ(map->degreeOf(60, 3), 0);
    EXPECT_FALSE(map->degreeOf(61, 3).has_value());
    EXPECT_FALSE(map->degreeOf(63, 3).has_value());
    EXPECT_EQ(map->degreeOf(64, 3), 3);
}

struct Refusal
{
    const char* text;
    const char* line; // the start the refusal must have
};

TEST(ScalaFiles, BrokenScalesAreRefusedWithTheirLine)
{
    const Refusal cases[] = {
        { "", "the file has no description" },
        { "! only comments\n", "the file has no description" },
        { "desc\n", "Line 2:" },                         // no count
        { "desc\ntwelve\n", "Line 2:" },                 // count is no number
        { "desc\n0\n", "Line 2:" },                      // no pitch at all
        { "desc\n5000\n", "Line 2:" },                   // huge count
        { "desc\n3\n100.0\n2/1\n", "Line 2:" },          // fewer pitches than the count
        { "desc\n2\n100.0\n2/1\n3/1\n", "Line 5:" },     // more
        { "desc\n2\n100.0\nabc\n", "Line 4:" },          // not a pitch
        { "desc\n2\n1.2.3\n2/1\n", "Line 3:" },          // two points
        { "desc\n2\n0/1\n2/1\n", "Line 3:" },            // zero ratio
        { "desc\n2\n-3/2\n2/1\n", "Line 3:" },           // negative ratio
        { "desc\n2\n3/0\n2/1\n", "Line 3:" },            // zero denominator
        { "desc\n1\n!\n-1200.0\n", "Line 4:" },          // period below the unison
        { "desc\n1\n99999999999999999/1\n", "Line 3:" }, // too many digits
        { "desc\n1\n1000000.0\n", "Line 3:" },           // too far
    };
    for (const auto& c : cases)
    {
        std::string problem;
        EXPECT_FALSE(ScalaScale::parse(c.text, problem).has_value()) << c.text;
        EXPECT_EQ(problem.rfind(c.line, 0), 0u) << c.text << " -> " << problem;
    }
}

TEST(ScalaFiles, BrokenKeyboardMapsAreRefusedWithTheirLine)
{
    const Refusal cases[] = {
        { "", "Line 1:" },                                     // nothing
        { "! c\nabc\n", "Line 2:" },                           // map size no number
        { "2000\n", "Line 1:" },                               // huge map
        { "0\n0\n127\n60\n", "Line 5:" },                      // header ends early
        { "0\n0\n200\n60\n69\n440.0\n0\n", "Line 3:" },        // key past the keyboard
        { "0\n100\n20\n60\n69\n440.0\n0\n", "Line 3:" },       // first above last
        { "0\n0\n127\n60\n69\n0\n0\n", "Line 6:" },            // zero frequency
        { "0\n0\n127\n60\n69\n-440.0\n0\n", "Line 6:" },       // negative frequency
        { "0\n0\n127\n60\n69\nA440\n0\n", "Line 6:" },         // no number
        { "2\n0\n127\n60\n69\n440.0\n12\n0\ny\n", "Line 9:" }, // entry neither degree nor x
        { "1\n0\n127\n60\n69\n440.0\n12\n0\n1\n", "Line 9:" }, // more entries than the size
    };
    for (const auto& c : cases)
    {
        std::string problem;
        EXPECT_FALSE(KeyboardMap::parse(c.text, problem).has_value()) << c.text;
        EXPECT_EQ(problem.rfind(c.line, 0), 0u) << c.text << " -> " << problem;
    }
}

TEST(ScalaFiles, MapsThatDoNotFitTheScaleAreRefusedWithTheirLine)
{
    const Refusal cases[] = {
        { "2\n0\n127\n60\n69\n440.0\n12\n0\n13\n", "Line 9:" }, // entry past the scale
        { "2\n0\n127\n60\n69\n440.0\n13\n0\n1\n", "Line 7:" },  // octave degree past it
        { "2\n0\n127\n60\n69\n440.0\n12\n0\nx\n", "Line 5:" },  // reference key silent
        { "0\n0\n60\n60\n69\n440.0\n0\n", "Line 5:" },          // reference key outside the keys retuned
    };
    for (const auto& c : cases)
    {
        std::string problem;
        const auto map = KeyboardMap::parse(c.text, problem);
        ASSERT_TRUE(map.has_value()) << c.text << " -> " << problem;
        EXPECT_FALSE(Tuning::make(nullptr, &*map, problem).has_value()) << c.text;
        EXPECT_EQ(problem.rfind(c.line, 0), 0u) << c.text << " -> " << problem;
    }
}

} // namespace

} // namespace qm::test
