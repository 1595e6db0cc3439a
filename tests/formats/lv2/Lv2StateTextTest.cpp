// The state text of LV2 projects and presets, read as the outside input it
// is: a damaged size never reaches JUCE's reader, which would make room for
// any size it is given.
#include "formats/lv2/Lv2StateText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qm::test {
namespace {

TEST(Lv2StateText, AStateComesBackExactly)
{
    const juce::MemoryBlock state("state \0 with every byte \xff", 27);
    const auto text = lv2::encodeStateText(state);
    const auto read = lv2::decodeStateText(text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, state);
    // Hosts hand the text back with or without its closing NUL.
    EXPECT_EQ(*lv2::decodeStateText(text.toRawUTF8(), text.getNumBytesAsUTF8()), state);
}

struct TextCase
{
    std::string text;
    bool isState;
};

TEST(Lv2StateText, TextsThatAreNoStateAreRefused)
{
    const TextCase cases[] = {
        { "", false },
        { "no dot at all", false },
        { ".AAAA", false },       // no size
        { "-5.AAAAAAAA", false }, // a negative size
        { "+4.AAAAAAAA", false }, // a size that is not a plain number
        { "4 .AAAAAAAA", false },
        { "99999999999999999999.AAAA", false }, // a size past any memory
        { "67108865.AAAA", false },             // above the largest state
        { "7.AAAA", false },                    // more bytes than the characters carry
        { "3.AAAA", true },                     // four characters carry three bytes
        { "0.", true },
        { "2.AA!!A", true },        // JUCE's reader skips what is not base 64
        { "2.AA\xc8\xb7A", false }, // not ASCII
    };
    for (const auto& c : cases)
        EXPECT_EQ(lv2::decodeStateText(c.text.c_str(), c.text.size()).has_value(), c.isState) << c.text;
    EXPECT_FALSE(lv2::decodeStateText(nullptr, 10).has_value());
    // The length bounds the reading: a size cut off before its dot is no state.
    EXPECT_FALSE(lv2::decodeStateText("12.AAAAAAAAAAAAAAAA", 2).has_value());
}

} // namespace
} // namespace qm::test
