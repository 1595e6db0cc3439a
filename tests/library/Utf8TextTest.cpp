// Strict UTF-8 decoding of text from files and host state.
#include "library/Utf8Text.h"
#include "library/PresetText.h"

#include <gtest/gtest.h>

#include <string>

namespace qm::test {

namespace {

const juce::String kReplacement = juce::String::charToString(static_cast<juce::juce_wchar>(0xFFFD));

TEST(Utf8Text, WellFormedTextStaysAndEveryBadByteIsReplaced)
{
    struct Case
    {
        std::string in;
        juce::String out;
    };
    const juce::String r = kReplacement;
    const Case cases[] = {
        { "plain", "plain" },
        { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9",
          juce::String::fromUTF8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9") },
        { "\xe0", r },              // lead byte at the very end
        { "\xe0\nab", r + "\nab" }, // lead byte whose followers are plain characters
        { "a\xff\xfe"
          "b",
          "a" + r + r + "b" },
        { "\xc0\xaf", r + r },                    // overlong slash
        { "\xed\xa0\x80", r + r + r },            // a surrogate
        { "\xf4\x90\x80\x80", r + r + r + r },    // above U+10FFFF
        { std::string("a\0b", 3), "a" + r + "b" } // zero bytes do not cut the text
    };
    for (const Case& c : cases)
    {
        const juce::String decoded = decodeUtf8(c.in);
        EXPECT_EQ(decoded, c.out);
        EXPECT_TRUE(
            juce::CharPointer_UTF8::isValidString(decoded.toRawUTF8(), static_cast<int>(decoded.getNumBytesAsUTF8())));
    }
}

TEST(Utf8Text, BankTextNamesWithBrokenSequencesAreReadSafely)
{
    // Text taken as it is (as the framework does for a state chunk): cut
    // into lines, the name ends in a lone lead byte.
    const char raw[] = "[preset]\nname=Pad \xe0\nab\ncat=\xf0\x9f\n";
    const juce::String text = juce::String::fromUTF8(raw, static_cast<int>(sizeof(raw) - 1));
    std::vector<Preset> presets;
    ASSERT_TRUE(readBankText(text, presets));
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, "Pad " + kReplacement);
    EXPECT_EQ(presets[0].name.length(), 5);
    EXPECT_EQ(presets[0].category, kReplacement + kReplacement);
}

} // namespace

} // namespace qm::test
