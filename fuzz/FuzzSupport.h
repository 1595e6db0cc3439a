// Shared set-up of the fuzz programs: a private scratch folder that also
// serves as HOME, so that no run reads or writes the real user folder and
// transient searches find nothing but what the run itself wrote.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace qm::fuzz {

// Created on first use; HOME points into it from then on.
const juce::File& scratchFolder();

// Replaces `file` with the bytes.
void writeInput(const juce::File& file, const uint8_t* data, size_t size);

} // namespace qm::fuzz

// A failed invariant: stop like a crash so the fuzzer keeps the input.
#define QMFUZZ_CHECK(condition)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            __builtin_trap();                                                                                          \
    } while (false)
