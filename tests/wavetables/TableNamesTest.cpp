/*
 * Checks how table numbers are limited per model and named. Model 2.0 has 30 listed tables and
 * models 2.2 and 2.3 have 32; table 32 (the user table) and the extra tables up to 64 pass for
 * every model, and the rest are clamped into range.
 */
#include "wavetables/TableNames.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

TEST(TableNumbers, ClampKeepsUserAndLimitsEachRange)
{
    struct Case
    {
        int model;
        int table;
        int expected;
    };
    // Model 2.0 clamps 30 and 31 to 29, but keeps 32 and 40; 99 becomes 64, and negatives become
    // 0.
    const Case cases[] = { { 0, 32, 32 }, { 2, 32, 32 }, { 0, 40, 40 }, { 1, 99, 64 }, { 0, 30, 29 },
                           { 0, 31, 29 }, { 1, 31, 31 }, { 2, -4, 0 },  { 0, -1, 0 },  { 2, 17, 17 } };
    for (const Case& c : cases)
        EXPECT_EQ(clampTable(c.model, c.table), c.expected) << c.model << " " << c.table;
    EXPECT_EQ(tableCount(0), 30);
    EXPECT_EQ(tableCount(1), 32);
    EXPECT_EQ(tableCount(2), 32);
}

TEST(TableNumbers, NamesFollowTheModelsLists)
{
    struct Case
    {
        int model;
        int table;
        const char* name;
    };
    // Names follow the same limits: -5 names table 0, 80 names table 64, and model 2.0's table 31
    // names PWM.
    const Case cases[] = { { 0, 0, "Resonant" },      { 2, 13, "Clipper" },     { 0, 29, "PWM" },
                           { 0, 31, "PWM" },          { 1, 30, "Upper Waves" }, { 2, 31, "Piano Sax" },
                           { 2, -5, "Resonant" },     { 0, 33, "Harm Build" },  { 1, 64, "Digi Spectra" },
                           { 2, 80, "Digi Spectra" }, { 2, 47, "Reso Saw" },    { 2, 27, "Formant Vocal" } };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(tableName(c.model, c.table)), c.name) << c.model << " " << c.table;
    EXPECT_EQ(std::string(kUserTableName), "32  User (drawn)");
}

} // namespace
} // namespace qm
