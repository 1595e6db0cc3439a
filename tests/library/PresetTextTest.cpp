// The bank and preset text: number format, what the writer leaves out, and
// how the reader treats sections, keys, values and line ends.
#include "library/PresetText.h"

#include <gtest/gtest.h>

#include <random>

namespace qm::test {

namespace {

using qm::param::Slot;

// Slot is cast to size_t to index the preset's value array.
float value(const Preset& p, Slot slot) { return p.values[static_cast<size_t>(slot)]; }

// The presets of `text` (which is wrapped in nothing: callers give the lines).
std::vector<Preset> read(const juce::String& text, bool expectPresets = true)
{
    std::vector<Preset> presets;
    // Uses EXPECT rather than ASSERT so a wrong result is reported together with the text, while
    // the presets read so far are still returned. Callers pass false when the text must give no
    // preset: readBankText returns false when it read none.
    EXPECT_EQ(readBankText(text, presets), expectPresets) << text;
    return presets;
}

Preset readOne(const juce::String& lines)
{
    // Adds the section line itself, so tests give only key lines. It returns a default Preset when
    // nothing was read, so a failing case shows up as wrong values rather than as front() on an
    // empty vector.
    const auto presets = read("[preset]\n" + lines);
    return presets.empty() ? Preset {} : presets.front();
}

TEST(ParamValueFormat, ThreeDecimalsWithoutTrailingZeros)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        { 2.5f, "2.5" },     { 63.0f, "63" },       { 440.0f, "440" }, { -40.0f, "-40" },
        { 0.125f, "0.125" }, { 0.1234f, "0.123" },  { 0.0f, "0" },     { 40.12345f, "40.123" },
        { 2.0004f, "2" },    { 0.0005f, "0.001" },  { 0.00049f, "0" }, { 1499.9996f, "1500" },
        { -0.0004f, "0" },   { -99.9999f, "-100" }, { 0.1f, "0.1" },   { 17.05f, "17.05" },
    };
    // Values are rounded to three decimals, then trailing zeros and a bare point are dropped. For
    // example, 0.1234 gives "0.123", 0.0005 rounds up to "0.001", 0.00049 gives "0", 1499.9996
    // carries over to "1500", and -0.0004 rounds to zero and prints "0" with no minus sign.
    for (const auto& c : cases)
        EXPECT_EQ(formatParamValue(c.value), c.text) << c.value;
}

TEST(PresetWriter, DefaultPresetIsThreeLines)
{
    // Every parameter keeps its default, so only the section, name and cat lines are written.
    Preset p;
    p.name = "Init";
    p.category = "Synth";
    EXPECT_EQ(writePresetText(p), "[preset]\nname=Init\ncat=Synth\n");
}

TEST(PresetWriter, WritesOnlyValuesAwayFromTheirDefault)
{
    Preset p;
    p.name = juce::String::fromUTF8("Ä Ünïcode ☂");
    p.values[qm::param::keyvca] = 5.0e-7f;         // within 1e-6 of 0: left out
    p.values[qm::param::cutoff] = 40.0f + 4.0e-6f; // next floats above 40: written, as 40
    // Setting model to 0 still writes "model=0", so 0 is not model's default. The expected text
    // has model before cutoff although the test set cutoff first: the writer uses its own fixed
    // order, not the order in which values were set. The cat line is written even when the
    // category is empty.
    p.values[qm::param::model] = 0.0f;
    p.values[qm::param::volume] = -6.5f;
    p.values[qm::param::legacy] = 1.0f;
    EXPECT_EQ(writePresetText(p),
              juce::String::fromUTF8("[preset]\nname=Ä Ünïcode ☂\ncat=\nmodel=0\ncutoff=40\n"
                                     "volume=-6.5\nlegacy=1\n"));
}

TEST(PresetWriter, UserWaveAndTransientLines)
{
    Preset p;
    p.name = "W";
    p.category = "FX";
    p.hasUserWave = true;
    // Byte i holds i*7 modulo 256, so the bytes differ from each other. Bytes 0, 7, 14, 21, 28,
    // 35, 42 and 49 give the hex start "00070e151c232a31".
    for (size_t i = 0; i < p.userWave.size(); ++i)
        p.userWave[i] = static_cast<int8_t>(static_cast<uint8_t>(i * 7));
    p.transientRef = "WTB Library/Glass.wav";
    p.transientRate = 22050;
    p.transientRoot = 53;
    p.loopStart = 10675;
    p.loopEnd = 15164;
    p.loopOn = true;

    const auto lines = juce::StringArray::fromLines(writePresetText(p));
    // The seven lines are the section, name, cat, user, tr and trp lines, plus the empty string
    // that fromLines returns after the final line end.
    ASSERT_EQ(lines.size(), 7); // the text ends with a line end
    EXPECT_TRUE(lines[3].startsWith("user=00070e151c232a31"));
    // The 5 characters of "user=" plus two hex digits for each byte: 1024 digits, so the wave
    // holds 512 bytes.
    EXPECT_EQ(lines[3].length(), 5 + 1024);
    // Only lowercase hex digits appear after the key.
    EXPECT_TRUE(lines[3].containsOnly("user=0123456789abcdef"));
    EXPECT_EQ(lines[4], "tr=WTB Library/Glass.wav");
    // Comma-separated pieces in this order: rate, root, loop start, loop end, then 1 for loop on.
    EXPECT_EQ(lines[5], "trp=22050,53,10675,15164,1");
    EXPECT_EQ(lines[6], "");

    // The first line is cut off because readOne adds its own section line. Every wave and
    // transient field must then read back unchanged.
    const Preset back = readOne(writePresetText(p).fromFirstOccurrenceOf("\n", false, false));
    EXPECT_TRUE(back.hasUserWave);
    EXPECT_EQ(back.userWave, p.userWave);
    EXPECT_EQ(back.transientRef, p.transientRef);
    EXPECT_EQ(back.transientRate, 22050);
    EXPECT_EQ(back.transientRoot, 53);
    EXPECT_EQ(back.loopStart, 10675);
    EXPECT_EQ(back.loopEnd, 15164);
    EXPECT_TRUE(back.loopOn);
}

TEST(BankWriter, MagicLineBankSectionThenPresets)
{
    // An empty bank gives just the magic line, the bank section and its name line. Each preset
    // then follows as its own section, in vector order.
    Bank bank;
    bank.name = "Mine";
    EXPECT_EQ(writeBankText(bank), "QUENMORA 1\n[bank]\nname=Mine\n");
    Preset a, b;
    a.name = "A";
    b.name = "B";
    b.values[qm::param::cutoff] = 12.0f;
    bank.presets = { a, b };
    EXPECT_EQ(writeBankText(bank),
              "QUENMORA 1\n[bank]\nname=Mine\n[preset]\nname=A\ncat=\n[preset]\nname=B\ncat=\ncutoff=12\n");
}

TEST(BankReader, AppendsPresetsAndReportsTheBankName)
{
    // The vector starts with one preset, to show that reading appends after it rather than
    // replacing it.
    std::vector<Preset> presets(1);
    presets[0].name = "already here";
    juce::String bankName = "unchanged";
    EXPECT_TRUE(readBankText("QUENMORA 1\n[bank]\nname=Drums\ncutoff=3\n[preset]\nname=Kick\n[preset]\nname=Snare\n",
                             presets, &bankName));
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0].name, "already here");
    EXPECT_EQ(presets[1].name, "Kick");
    EXPECT_EQ(presets[2].name, "Snare");
    EXPECT_EQ(bankName, "Drums");
    // The "cutoff=3" line sits in the bank section, so it is not applied and Kick keeps cutoff's
    // default of 40.
    EXPECT_EQ(value(presets[1], qm::param::cutoff), 40.0f); // the line in the bank section is not a parameter

    std::vector<Preset> none;
    // A bank with no presets makes the call return false, yet the bank name is still reported.
    // Empty text also returns false.
    EXPECT_FALSE(readBankText("QUENMORA 1\n[bank]\nname=Empty\n", none, &bankName));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(bankName, "Empty");
    EXPECT_FALSE(readBankText("", none));
}

TEST(BankReader, SectionLinesMustMatchExactly)
{
    // The section line is matched exactly, so different case or a leading blank makes it no
    // section. Trailing blanks and tabs are allowed, as the last case shows.
    EXPECT_TRUE(read("[Preset]\nname=x\n", false).empty());
    EXPECT_TRUE(read(" [preset]\nname=x\n", false).empty());
    EXPECT_TRUE(read("cutoff=3\nname=x\n", false).empty()); // keys before any section
    const auto presets = read("[preset] \t\nname=x\n");
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0].name, "x");
}

TEST(BankReader, KeyLines)
{
    // Lines that set nothing: "=Lead" has an empty key. In "cutoff =5" the blank belongs to the
    // key, so it matches nothing. "  emph=9" has leading blanks, so emph stays 0. "Cutoff=7"
    // differs in case. "nosuch" is unknown. "tune" has no "=", so tune stays 440. For drive, the
    // later line wins and gives 14.5.
    const Preset p = readOne("name=\ncat=Bass\n=Lead\ncutoff =5\n  emph=9\nCutoff=7\nnosuch=3\ntune\n"
                             "drive=12\ndrive=14.5\nname=a=b  \ncat=  Pad\n");
    EXPECT_EQ(p.name, "a=b");       // later line wins, trailing blanks go, "=" in the value stays
    EXPECT_EQ(p.category, "  Pad"); // leading blanks stay
    EXPECT_EQ(value(p, qm::param::cutoff), 40.0f);
    EXPECT_EQ(value(p, qm::param::emph), 0.0f);
    EXPECT_EQ(value(p, qm::param::drive), 14.5f);
    EXPECT_EQ(value(p, qm::param::tune), 440.0f);

    // An empty value gives an empty name. It is not replaced with a default name.
    EXPECT_EQ(readOne("name=\n").name, "");
}

TEST(BankReader, NumbersAreReadFromTheirLeadingPartAndClamped)
{
    const struct
    {
        // Values are clamped to the parameter's range: volume 25 becomes 18 and -99 becomes -40,
        // an overflowing 1e999 becomes cutoff's 63, and tune 300 becomes 400. Only the leading
        // numeric part counts: "12abc" reads 12, "40,5" reads 40 and "2e" reads 2. "0x10", "inf",
        // "nan" and text with no number all read as 0 before clamping.
        const char* line;
        Slot slot;
        float expected;
    } cases[] = {
        { "volume=25", qm::param::volume, 18.0f },
        { "volume=-99", qm::param::volume, -40.0f },
        { "cutoff=12abc", qm::param::cutoff, 12.0f },
        { "cutoff=abc", qm::param::cutoff, 0.0f },
        { "cutoff=", qm::param::cutoff, 0.0f },
        { "cutoff=  7.5", qm::param::cutoff, 7.5f },
        { "cutoff=+7.25", qm::param::cutoff, 7.25f },
        { "cutoff=.5", qm::param::cutoff, 0.5f },
        { "cutoff=3.", qm::param::cutoff, 3.0f },
        { "cutoff=1e1", qm::param::cutoff, 10.0f },
        { "cutoff=2e", qm::param::cutoff, 2.0f },
        { "cutoff=1e999", qm::param::cutoff, 63.0f },
        { "cutoff=1e-999", qm::param::cutoff, 0.0f },
        { "cutoff=inf", qm::param::cutoff, 0.0f },
        { "cutoff=nan", qm::param::cutoff, 0.0f },
        { "cutoff=0x10", qm::param::cutoff, 0.0f },
        { "cutoff=40,5", qm::param::cutoff, 40.0f },
        { "tune=300", qm::param::tune, 400.0f },
        { "model=1.7", qm::param::model, 1.7f }, // stored as read; readers truncate
        { "keywav=-100.0001", qm::param::keywav, -100.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(readOne(c.line), c.slot), c.expected) << c.line;
}

TEST(BankReader, TransientSettingsNeedFivePieces)
{
    // A line with only four pieces is ignored as a whole, so rate and root keep their defaults of
    // 0 and 60.
    const Preset four = readOne("trp=22050,53,0,0\n");
    EXPECT_EQ(four.transientRate, 0);
    EXPECT_EQ(four.transientRoot, 60);

    const Preset five = readOne("tr=WTB Library/Voice.wav\ntrp=22050,53,10675,15164,1\n");
    EXPECT_EQ(five.transientRef, "WTB Library/Voice.wav");
    EXPECT_EQ(five.transientRate, 22050);
    EXPECT_EQ(five.transientRoot, 53);
    EXPECT_EQ(five.loopStart, 10675);
    EXPECT_EQ(five.loopEnd, 15164);
    EXPECT_TRUE(five.loopOn);

    // Pieces after the fifth are ignored. A piece that is not a number, like "x", reads as 0, and
    // 7 in the fifth place counts as loop on.
    const Preset odd = readOne("trp=44100,,x,-5,7,99,extra\n");
    EXPECT_EQ(odd.transientRate, 44100);
    EXPECT_EQ(odd.transientRoot, 0); // empty pieces count and read as 0
    EXPECT_EQ(odd.loopStart, 0);
    EXPECT_EQ(odd.loopEnd, -5);
    EXPECT_TRUE(odd.loopOn);

    // Numbers beyond the int range saturate at its limits, and the leading blank of " 12" does not
    // stop it being read.
    const Preset huge = readOne("trp=99999999999,-99999999999, 12,0,0\n");
    EXPECT_EQ(huge.transientRate, 2147483647);
    EXPECT_EQ(huge.transientRoot, -2147483647 - 1);
    EXPECT_EQ(huge.loopStart, 12);
    EXPECT_FALSE(huge.loopOn);
}

TEST(BankReader, UserWave)
{
    // A value shorter than 1024 digits still sets hasUserWave, but no byte is taken from it: the
    // wave stays the default.
    const Preset shortValue = readOne("user=00ff\n");
    EXPECT_TRUE(shortValue.hasUserWave);
    EXPECT_EQ(shortValue.userWave, defaultUserWave());

    // Upper case, and extra characters after the 1024 digits are ignored.
    const Preset upper = readOne("user=" + juce::String::repeatedString("7F80", 256) + "zz\n");
    ASSERT_TRUE(upper.hasUserWave);
    for (size_t i = 0; i < upper.userWave.size(); ++i)
        ASSERT_EQ(upper.userWave[i], i % 2 == 0 ? 127 : -128) << i;

    // Characters that are not hex digits count as zero digits.
    const Preset odd = readOne("user=g1" + juce::String::repeatedString("00", 511) + "\n");
    EXPECT_EQ(odd.userWave[0], 1);
}

TEST(BankReader, LineEndsOfEveryKindReadTheSame)
{
    const juce::String text = "QUENMORA 1\n[bank]\nname=B\n[preset]\nname=One\ncat=Pad\ncutoff=12.5\n\n"
                              "[preset]\nname=Two\ntrp=1,2,3,4,0\n";
    juce::String namesLf, namesCrLf, namesCr;
    std::vector<Preset> lf, crlf, cr;
    // The same text is read with LF, CRLF and lone CR line ends. Comparing the written text of
    // each preset compares all its fields at once.
    readBankText(text, lf, &namesLf);
    readBankText(text.replace("\n", "\r\n"), crlf, &namesCrLf);
    readBankText(text.replace("\n", "\r"), cr, &namesCr);
    ASSERT_EQ(lf.size(), 2u);
    for (const auto* other : { &crlf, &cr })
    {
        ASSERT_EQ(other->size(), 2u);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(writePresetText((*other)[i]), writePresetText(lf[i]));
    }
    EXPECT_EQ(namesCrLf, "B");
    EXPECT_EQ(namesCr, "B");
    EXPECT_EQ(value(lf[0], qm::param::cutoff), 12.5f);
    EXPECT_EQ(lf[1].loopEnd, 4);
}

TEST(BankRoundTrip, RandomPresetsReadBackAsWritten)
{
    // A fixed seed makes every run build the same presets, so a failure can be reproduced.
    std::mt19937 random(20240611);
    Bank bank;
    bank.name = "Round Trip";
    for (int n = 0; n < 200; ++n)
    {
        Preset p;
        p.name = "Preset " + juce::String(n);
        p.category = juce::StringArray { "Bass", "Pad", "Atmosphere" }[n % 3];
        for (int i = 0; i < qm::kNumParams; ++i)
        {
            // About one parameter in three gets a random value; the rest keep their defaults.
            if (random() % 3 != 0)
                continue;
            const auto& d = qm::paramDefs[i];
            const float span = d.max - d.min;
            float v = d.min + span * std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
            // Continuous values are rounded to three decimals, the most the writer keeps, and
            // other kinds to whole numbers. Without this rounding, writing the text twice could
            // not give identical text.
            v = d.kind == qm::ParamKind::continuous ? std::round(v * 1000.0f) / 1000.0f : std::round(v);
            p.values[static_cast<size_t>(i)] = v;
        }
        // The wave is filled with random bytes even when the flag is off. It is compared only for
        // flagged presets.
        p.hasUserWave = random() % 4 == 0;
        for (auto& b : p.userWave)
            b = static_cast<int8_t>(random());
        if (random() % 5 == 0)
        {
            p.transientRef = "WTB Library/Sample " + juce::String(n) + ".wav";
            p.transientRate = static_cast<int>(random() % 48000);
            p.loopStart = static_cast<int>(random() % 1000);
            p.loopEnd = p.loopStart + static_cast<int>(random() % 1000);
            p.loopOn = random() % 2 == 0;
        }
        bank.presets.push_back(p);
    }

    const juce::String text = writeBankText(bank);
    std::vector<Preset> back;
    juce::String name;
    ASSERT_TRUE(readBankText(text, back, &name));
    ASSERT_EQ(back.size(), bank.presets.size());
    EXPECT_EQ(name, bank.name);
    // Builds a bank from what was read and writes it again. The result must equal the first text
    // character for character, so nothing is lost or reordered in a round trip.
    Bank again { name, false, {}, back };
    EXPECT_EQ(writeBankText(again), text);
    for (size_t n = 0; n < back.size(); ++n)
    {
        for (int i = 0; i < qm::kNumParams; ++i)
            ASSERT_NEAR(back[n].values[static_cast<size_t>(i)], bank.presets[n].values[static_cast<size_t>(i)], 0.0005f)
                << n << " " << qm::paramDefs[i].id;
        EXPECT_EQ(back[n].hasUserWave, bank.presets[n].hasUserWave);
        if (back[n].hasUserWave)
        {
            EXPECT_EQ(back[n].userWave, bank.presets[n].userWave);
        }
    }
}

} // namespace

} // namespace qm::test
