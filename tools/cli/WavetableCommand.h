// "quenmora wavetable": prints or pictures the 64 waves of one wavetable.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm {

constexpr const char* kWavetableHelp =
    "wavetable --model M --table T [--bits B] [--legacy] (--tsv | --png FILE)\n"
    "      The 64 waves of one wavetable as the engine builds them. M is the model, 0/1/2 or\n"
    "      2.0/2.2/2.3; T is the wavetable, 0..64, 32 for the default user table, -1 for the\n"
    "      upper waves; B is the resolution, 0 = 8-bit, 1 = 12-bit, 2 = clean (default 2);\n"
    "      --legacy turns Legacy ROM on (ignored above 32, as in the engine). --tsv prints one\n"
    "      line per wave of 128 samples separated by spaces; --png writes a picture of the 64\n"
    "      waves stacked, wave 0 in front.\n";

// args: the words after "wavetable". Returns 0 on success, 2 for bad or
// missing options, 1 when the picture cannot be written.
int runWavetableCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace qm
