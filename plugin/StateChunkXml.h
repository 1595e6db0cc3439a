// Reading the XML of a host state chunk. The host hands back whatever the
// project file holds, so the text is checked before it becomes a string:
// JUCE's own reader passes malformed UTF-8 on to its XML parser, which then
// reads past the end of the text.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The chunk as the processor writes it (copyXmlToBinary: a magic number,
// the text's length and the text, little-endian). Null when the chunk is
// not of that form or its text is no XML.
std::unique_ptr<juce::XmlElement> readStateChunkXml(const void* data, int sizeInBytes);
