// Reading the XML of a host state chunk. The host hands back whatever the
// project file holds, so the chunk is read by a small parser of our own that
// takes exactly the form we write (an optional declaration and one element
// with attributes): the framework's reader passed malformed UTF-8 to its XML
// parser, which read past the end of the text, and that parser can also loop
// forever on some malformed documents.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace qm {

// The chunk as the processor writes it (copyXmlToBinary: a magic number,
// the text's length and the text, little-endian). Null when the chunk is
// not of that form or its text is not one element with attributes.
std::unique_ptr<juce::XmlElement> readStateChunkXml(const void* data, int sizeInBytes);

} // namespace qm
