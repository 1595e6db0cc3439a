// The host state chunk's XML: what the processor writes reads back, and
// anything else gives nothing, whatever bytes it holds.
#include "plugin/StateChunkXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <string>

namespace qm::test {

namespace {

// Uses JUCE's own writer, so the tests read exactly the bytes a processor writing with
// copyXmlToBinary produces.
juce::MemoryBlock chunkOf(const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(xml, block);
    return block;
}

TEST(StateChunkXml, ReadsWhatTheProcessorWrites)
{
    juce::XmlElement state("Quenmora");
    state.setAttribute("preset", juce::String::fromUTF8("[preset]\nname=Caf\xc3\xa9\n"));
    state.setAttribute("bank", 3);
    const auto block = chunkOf(state);
    const auto xml = readStateChunkXml(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    // Passing false makes attribute order count, so the parse must keep the order as well as the
    // values.
    EXPECT_TRUE(xml->isEquivalentTo(&state, false));
}

TEST(StateChunkXml, EveryCharacterOfAValueComesBack)
{
    juce::XmlElement state("Quenmora");
    // Mixes characters XML must escape, quotes of both kinds, tab and CR LF (which a plain parser
    // would normalise), multi-byte UTF-8 including a four-byte sequence, and the separators = and
    // ;.
    const juce::String awkward = juce::String::fromUTF8("a&b<c>d\"e'f\ng\th\r\ni \xc3\xa9 \xf0\x9f\x8e\xb9 =;");
    state.setAttribute("preset", awkward);
    state.setAttribute("index", -7);
    const auto block = chunkOf(state);
    const auto xml = readStateChunkXml(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("preset"), awkward);
    EXPECT_EQ(xml->getIntAttribute("index"), -7);
}

TEST(StateChunkXml, OnlyOneElementWithAttributesIsRead)
{
    // Builds a chunk by hand with any text: a 4-byte int, the text length, the text and a closing
    // zero byte. That is the layout the other tests index into.
    const auto read = [](const std::string& text) {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out(block, false);
        out.writeInt(0x21324356);
        out.writeInt(static_cast<int>(text.size()));
        out.write(text.data(), text.size());
        out.writeByte(0);
        out.flush();
        return readStateChunkXml(block.getData(), static_cast<int>(block.getSize()));
    };
    // Accepted forms include single-quoted values, whitespace around the tag and inside the
    // closing tag, trailing text after the element, and an XML declaration before an element with
    // no attributes.
    EXPECT_NE(read("<Quenmora preset='x' bank=\"1\"/>"), nullptr);
    EXPECT_NE(read("  <Quenmora preset=\"x\" ></Quenmora > trailing"), nullptr);
    EXPECT_NE(read("<?xml version=\"1.0\"?>\n<Quenmora/>"), nullptr);
    // Each text here breaks the single-element, attributes-only form, or has a bad value, or is
    // incomplete or empty.
    const char* const rejected[] = {
        "<Quenmora preset=\"x\"><child/></Quenmora>", // content
        "<Quenmora preset=\"x\">",                    // never closed
        "<Quenmora preset=\"x\"></Other>",
        "<Quenmora preset=\"x<\"/>", // raw '<' in a value
        "<Quenmora preset=\"&unknown;\"/>",
        "<Quenmora preset=\"&#0;\"/>",
        "<Quenmora preset=\"&#x110000;\"/>",
        "<Quenmora preset=\"&#12\"/>",
        "<Quenmora preset=\"x\"bank=\"1\"/>", // attributes run together
        "<Quenmora preset=x/>",
        "<?xml version=\"1.0\"",
        "<>",
        "",
    };
    for (const char* text : rejected)
        EXPECT_EQ(read(text), nullptr) << text;
}

TEST(StateChunkXml, RejectsOtherChunks)
{
    const auto block = chunkOf(juce::XmlElement("Quenmora"));
    EXPECT_EQ(readStateChunkXml(nullptr, 10), nullptr);
    // Eight bytes is the header alone, with no text.
    EXPECT_EQ(readStateChunkXml(block.getData(), 8), nullptr);
    juce::MemoryBlock wrongMagic = block;
    wrongMagic[0] = 'X';
    EXPECT_EQ(readStateChunkXml(wrongMagic.getData(), static_cast<int>(wrongMagic.getSize())), nullptr);
    juce::MemoryBlock noLength = block;
    for (int i = 4; i < 8; ++i)
        noLength[static_cast<size_t>(i)] = 0;
    EXPECT_EQ(readStateChunkXml(noLength.getData(), static_cast<int>(noLength.getSize())), nullptr);

    // The claimed length runs past the data: what is there is read.
    juce::MemoryBlock longClaim = block;
    // Byte 5 is the second byte of the little-endian length, so the claim grows by 0x7F × 256 =
    // 32512 and runs well past the data.
    longClaim[5] = 0x7F;
    EXPECT_NE(readStateChunkXml(longClaim.getData(), static_cast<int>(longClaim.getSize())), nullptr);
}

TEST(StateChunkXml, MalformedUtf8IsDecodedBeforeParsing)
{
    juce::XmlElement state("Quenmora");
    state.setAttribute("preset", "x");
    auto block = chunkOf(state);
    // Replace the attribute's value by a lone lead byte.
    auto* bytes = static_cast<char*>(block.getData());
    // The text starts after the 8-byte header. The size minus 9 leaves out that header and the
    // trailing zero byte.
    const std::string text(bytes + 8, block.getSize() - 9);
    const auto at = text.find("\"x\"");
    ASSERT_NE(at, std::string::npos);
    // Index at points at the opening quote, so at + 1 is the x itself.
    bytes[8 + at + 1] = static_cast<char>(0xE0);
    const auto xml = readStateChunkXml(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    // The lone byte comes back as the single character 0xFFFD, and the rest of the element still
    // parses.
    EXPECT_EQ(xml->getStringAttribute("preset"), juce::String::charToString(static_cast<juce::juce_wchar>(0xFFFD)));
}

} // namespace

} // namespace qm::test
