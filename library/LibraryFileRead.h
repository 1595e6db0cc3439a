// Reading a whole file from a folder the user fills: only regular files
// (symbolic links are followed), and only up to a size limit, so that a link
// to an endless device, a FIFO or a huge file cannot hang or exhaust the
// program that reads it.
#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace qm {

// The most any bank, favourites or imported file may hold.
constexpr juce::int64 kMaxLibraryFileBytes = juce::int64 { 64 } * 1024 * 1024;

enum class FileReadResult
{
    ok,      // `bytes` holds the whole file
    missing, // nothing exists at that path (a dangling link counts as missing)
    refused  // `problem` says why: not a regular file, too large, unreadable
};

FileReadResult readLibraryFile(const juce::File& file, juce::int64 maxBytes, std::string& bytes, juce::String& problem);

// True for a regular file, or a link that ends at one (never opens it).
bool isRegularFile(const juce::File& file);

} // namespace qm
