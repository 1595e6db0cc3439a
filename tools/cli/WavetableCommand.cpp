/*
 * Runs `quenmora wavetable`. parse checks the words into an Options, and buildWaves asks the
 * wavetable code for the 64 waves of 128 samples the engine would build. The waves are then either
 * printed as text, one line per wave, or drawn by drawWavetable and written to a PNG. Exit codes
 * are 2 for bad options, 1 when the picture cannot be written, and 0 otherwise.
 */
#include "tools/cli/WavetableCommand.h"

#include "tools/cli/WavetablePicture.h"
#include "wavetables/TableNames.h"
#include "wavetables/WaveInterpolation.h"

#include <cstdint>
#include <cstdlib>

namespace qm {

namespace {

struct Options
{
    // -1 marks a model not given, since every valid model is 0 or more.
    int model = -1;
    // -100 marks a table not given; any value below -1 counts as missing because -1 is itself a
    // valid table.
    int table = -100;
    int bits = 2;
    bool legacy = false;
    bool tsv = false;
    std::string pngPath;
};

bool parseInt(const std::string& text, int low, int high, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool parseModel(const std::string& text, int& model)
{
    // The version names map to 0, 1 and 2 in that order; anything else must be a plain integer
    // from 0 to 2.
    if (text == "2.0" || text == "2.2" || text == "2.3")
    {
        model = text == "2.0" ? 0 : (text == "2.2" ? 1 : 2);
        return true;
    }
    return parseInt(text, 0, 2, model);
}

// Fills options or returns the one-line message of the first problem.
std::string parse(const std::vector<std::string>& args, Options& options)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& word = args[i];
        const bool hasValue = i + 1 < args.size();
        if (word == "--legacy")
            options.legacy = true;
        else if (word == "--tsv")
            options.tsv = true;
        else if (word == "--model" || word == "--table" || word == "--bits" || word == "--png")
        {
            if (!hasValue)
                return word + " needs a value";
            const std::string& value = args[++i];
            if (word == "--model" && !parseModel(value, options.model))
                return "--model must be 0, 1, 2, 2.0, 2.2 or 2.3, not '" + value + "'";
            if (word == "--table" && !parseInt(value, -1, 64, options.table))
                return "--table must be a wavetable number from -1 to 64, not '" + value + "'";
            if (word == "--bits" && !parseInt(value, 0, 2, options.bits))
                return "--bits must be 0, 1 or 2, not '" + value + "'";
            if (word == "--png")
                options.pngPath = value;
        }
        else
            return "unknown option '" + word + "'";
    }
    if (options.model < 0)
        return "--model is required";
    if (options.table < -1)
        return "--table is required";
    // --tsv given together with a path, or neither given, are both errors, so exactly one output
    // is chosen.
    if (options.tsv == !options.pngPath.empty())
        return "give exactly one of --tsv and --png FILE";
    return {};
}

// The waves the engine builds for these options: tables are clamped and
// Legacy ROM does not apply to the extra tables.
void buildWaves(const Options& options, int32_t (&waves)[64][128])
{
    // The user table is built from the default user data at the chosen resolution; model and
    // --legacy play no part.
    if (options.table == kUserTable)
    {
        int8_t user[kUserWaveBytes];
        fillDefaultUserTable(user);
        for (int w = 0; w < 64; ++w)
            makeUserWave(user, w, options.bits, waves[w]);
        return;
    }
    // The upper table is passed as is; any other number is clamped for the model by clampTable.
    const int table = options.table == kUpperTable ? kUpperTable : clampTable(options.model, options.table);
    // --legacy is dropped for tables at or above kFirstExtraTable, even when it was given.
    const bool legacy = options.legacy && table < kFirstExtraTable;
    for (int w = 0; w < 64; ++w)
        makeWave(options.model, table, w, options.bits, waves[w], legacy);
}

} // namespace

int runWavetableCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    const std::string problem = parse(args, options);
    if (!problem.empty())
    {
        err << "wavetable: " << problem << "\n";
        return 2;
    }

    // 64 waves of 128 four-byte samples, 32768 bytes on the stack.
    int32_t waves[64][128];
    buildWaves(options, waves);

    if (options.tsv)
    {
        for (const auto& wave : waves)
        {
            for (int n = 0; n < 128; ++n)
                out << (n ? " " : "") << wave[n];
            out << "\n";
        }
        return 0;
    }
    if (!writePng(drawWavetable(waves), options.pngPath))
    {
        err << "wavetable: cannot write '" << options.pngPath << "'\n";
        return 1;
    }
    return 0;
}

} // namespace qm
