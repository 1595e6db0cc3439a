/*
 * Reads a state chunk, an eight-byte header followed by XML text, into a juce::XmlElement.
 * readStateChunkXml checks the header's magic number and little-endian text length, cuts the text
 * to that length and to its first NUL, and hands it to StateTextParser. The parser accepts only an
 * optional declaration and one root element with attributes but no children or text. It returns
 * null at the first thing that does not fit. Attribute values have their entities resolved into
 * UTF-8 bytes and then go through decodeUtf8 into the element.
 */
#include "plugin/StateChunkXml.h"

#include "library/Utf8Text.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace qm {

namespace {

// Compared with the chunk's first four bytes, read little-endian.
constexpr uint32_t kXmlChunkMagic = 0x21324356; // "VC2!"
constexpr int kHeaderBytes = 8;
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':'
        || c == '-' || c == '.';
}

void appendUtf8(std::string& out, uint32_t cp)
{
    // Example: code point 0xE9 takes the two-byte branch and comes out as 0xC3 0xA9. Callers keep
    // cp at or below kMaxCodePoint, so four bytes are always enough.
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One pass over the text; every step moves forward, nothing recurses.
class StateTextParser
{
public:
    explicit StateTextParser(std::string_view t) : text(t) {}

    std::unique_ptr<juce::XmlElement> parse()
    {
        skipSpace();
        if (startsWith("<?"))
        {
            // The declaration's contents are not read; the parser only searches for its end.
            const size_t end = text.find("?>", at);
            if (end == std::string_view::npos)
                return nullptr;
            at = end + 2;
            skipSpace();
        }
        if (!take('<'))
            return nullptr;
        const std::string_view tag = readName();
        if (tag.empty())
            return nullptr;
        auto element = std::make_unique<juce::XmlElement>(juce::String(std::string(tag)));
        for (;;)
        {
            // Whitespace is required before each attribute, so <a x='1'y='2'/> is rejected.
            const bool spaced = skipSpace();
            if (startsWith("/>"))
                return element;
            if (take('>'))
            {
                skipSpace(); // no content: only the closing tag may follow
                // Example: <a></ab> matches the tag's first letter, then finds b where > must be,
                // and fails.
                if (!startsWith("</") || text.substr(at + 2, tag.size()) != tag)
                    return nullptr;
                at += 2 + tag.size();
                skipSpace();
                return take('>') ? std::move(element) : nullptr;
            }
            std::string name, value;
            if (!spaced || !readAttribute(name, value))
                return nullptr;
            // A name given twice keeps its last value, because setAttribute replaces the earlier
            // one.
            element->setAttribute(juce::Identifier(name), decodeUtf8(value));
        }
    }

private:
    bool startsWith(std::string_view s) const { return text.substr(at, s.size()) == s; }

    bool take(char c)
    {
        if (at < text.size() && text[at] == c)
        {
            ++at;
            return true;
        }
        return false;
    }

    bool skipSpace()
    {
        const size_t start = at;
        while (at < text.size() && isSpace(text[at]))
            ++at;
        return at > start;
    }

    std::string_view readName()
    {
        const size_t start = at;
        while (at < text.size() && isNameChar(text[at]))
            ++at;
        return text.substr(start, at - start);
    }

    bool readAttribute(std::string& name, std::string& value)
    {
        name = std::string(readName());
        skipSpace();
        if (name.empty() || !take('='))
            return false;
        skipSpace();
        // Either quote may open the value, and the other kind may then appear inside it.
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return false;
        const char quote = text[at++];
        while (at < text.size() && text[at] != quote)
        {
            const char c = text[at];
            if (c == '<')
                return false;
            if (c == '&')
            {
                if (!readEntity(value))
                    return false;
                // readEntity has already moved at past the ';', so the loop goes on without ++at.
                continue;
            }
            value += c;
            ++at;
        }
        return take(quote);
    }

    // &lt; &gt; &amp; &quot; &apos; and numeric references. Code points that
    // cannot be text come out as bytes the UTF-8 check replaces.
    bool readEntity(std::string& out)
    {
        // at is on the '&'. A distance above 12 means a name longer than 11 characters, which also
        // rejects a stray & whose search found a far-off ';'.
        const size_t end = text.find(';', at);
        if (end == std::string_view::npos || end - at > 12)
            return false;
        const std::string_view name = text.substr(at + 1, end - at - 1);
        at = end + 1;
        if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "amp")
            out += '&';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.size() >= 2 && name[0] == '#')
        {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty())
                return false;
            uint32_t cp = 0;
            for (const char d : digits)
            {
                int v = -1;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                if (v < 0)
                    return false;
                // Capping the value at kMaxCodePoint + 1 after each digit stops a long digit run
                // from wrapping round to a small value; &#9999999; ends at the cap and is rejected
                // below.
                cp = std::min<uint32_t>(cp * (hex ? 16u : 10u) + static_cast<uint32_t>(v), kMaxCodePoint + 1);
            }
            // Zero is refused, so no NUL byte enters a value.
            if (cp == 0 || cp > kMaxCodePoint)
                return false;
            appendUtf8(out, cp);
        }
        else
            return false;
        return true;
    }

    std::string_view text;
    size_t at = 0;
};

} // namespace

std::unique_ptr<juce::XmlElement> readStateChunkXml(const void* data, int sizeInBytes)
{
    // At least one text byte must follow the header.
    if (data == nullptr || sizeInBytes <= kHeaderBytes)
        return nullptr;
    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != kXmlChunkMagic)
        return nullptr;
    // A stored length above the int range comes out negative here, so the next check refuses it.
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (length <= 0)
        return nullptr;
    // Example: a 108-byte chunk with a stored length of 200 gives 100 bytes of text; a stored
    // length of 50 gives 50.
    std::string_view text(bytes + kHeaderBytes, static_cast<size_t>(std::min(sizeInBytes - kHeaderBytes, length)));
    // When there is no NUL, find returns npos and the whole span is kept.
    text = text.substr(0, text.find('\0')); // the text ends at its terminator
    return StateTextParser(text).parse();
}

} // namespace qm
