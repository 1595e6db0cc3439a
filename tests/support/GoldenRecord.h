// Golden renders: a hash of the whole render plus a few samples taken across
// it, so that a failing comparison says where the sound first differs and by
// how much, not only that it does. Samples are stored as 24-bit integers
// (the float sample times 2^23, rounded).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace qm::test {

constexpr int kGoldenProbes = 8;

struct GoldenRecord
{
    uint64_t hash = 0;
    std::array<int32_t, kGoldenProbes> probes {};
};

// FNV-1a over the bit patterns of every sample.
inline uint64_t hashSamples(const std::vector<float>& samples)
{
    uint64_t h = 14695981039346656037ull;
    for (float x : samples)
    {
        uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            h ^= (bits >> (8 * b)) & 255u;
            h *= 1099511628211ull;
        }
    }
    return h;
}

// Where probe k sits in a render of n samples: spread evenly, off the edges.
inline size_t goldenProbeIndex(int k, size_t n) { return (2 * static_cast<size_t>(k) + 1) * n / (2 * kGoldenProbes); }

inline int32_t as24Bit(float x) { return static_cast<int32_t>(std::lround(static_cast<double>(x) * 8388608.0)); }

inline GoldenRecord recordGolden(const std::vector<float>& samples)
{
    GoldenRecord r;
    r.hash = hashSamples(samples);
    for (int k = 0; k < kGoldenProbes; ++k)
        r.probes[static_cast<size_t>(k)] = as24Bit(samples[goldenProbeIndex(k, samples.size())]);
    return r;
}

// The line to paste into a table of expected records.
inline std::string goldenLine(const char* name, const GoldenRecord& r)
{
    std::ostringstream out;
    char hash[32];
    std::snprintf(hash, sizeof hash, "0x%016llxull", static_cast<unsigned long long>(r.hash));
    out << "    { \"" << name << "\", { " << hash << ", {";
    for (int k = 0; k < kGoldenProbes; ++k)
        out << (k == 0 ? " " : ", ") << r.probes[static_cast<size_t>(k)];
    out << " } } },";
    return out.str();
}

inline ::testing::AssertionResult matchesGolden(const std::vector<float>& samples, const GoldenRecord& expected)
{
    const GoldenRecord got = recordGolden(samples);
    if (got.hash == expected.hash && got.probes == expected.probes)
        return ::testing::AssertionSuccess();

    auto failure = ::testing::AssertionFailure();
    failure << "the sound changed (hash " << std::hex << got.hash << ", expected " << expected.hash << std::dec << ")";
    bool probeDiffers = false;
    for (int k = 0; k < kGoldenProbes; ++k)
    {
        const size_t i = static_cast<size_t>(k);
        if (got.probes[i] == expected.probes[i])
            continue;
        if (!probeDiffers)
            failure << "; first differing probe";
        else
            failure << "; then";
        failure << " at sample " << goldenProbeIndex(k, samples.size()) << " of " << samples.size() << ": "
                << got.probes[i] << " instead of " << expected.probes[i] << " (24-bit units)";
        probeDiffers = true;
    }
    if (!probeDiffers)
        failure << "; every probe agrees, so the difference is small or brief";
    failure << ". If the change was meant, print new records with QUENMORA_PRINT_GOLDEN=1.";
    return failure;
}

} // namespace qm::test
