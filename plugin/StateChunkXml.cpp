#include "plugin/StateChunkXml.h"

#include "library/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr uint32_t kXmlChunkMagic = 0x21324356; // "VC2!"
constexpr int kHeaderBytes = 8;

} // namespace

std::unique_ptr<juce::XmlElement> readStateChunkXml(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= kHeaderBytes)
        return nullptr;
    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != kXmlChunkMagic)
        return nullptr;
    const auto length = static_cast<int>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (length <= 0)
        return nullptr;
    std::string_view text(bytes + kHeaderBytes, static_cast<size_t>(std::min(sizeInBytes - kHeaderBytes, length)));
    text = text.substr(0, text.find('\0')); // the text ends at its terminator
    return juce::parseXML(decodeUtf8(text));
}
