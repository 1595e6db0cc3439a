/*
 * Converts controller-to-parameter assignments between the in-memory list and its space-separated
 * CC:ID text, and parses single command-line pairs. Reading and parsing both go through
 * readController and paramIndex, so only controllers 0..119 and known parameter rows get through.
 * The text reader also drops later duplicates and sorts by controller, while the writer keeps the
 * list's order and drops invalid entries.
 */
#include "plugin/ControllerMap.h"

#include "params/ParamDefs.h"
#include "plugin/MidiDispatch.h"

#include <algorithm>
#include <cstdlib>

namespace qm {

namespace {

constexpr char kPairSeparator = ':';

bool readController(const juce::String& text, int& controller)
{
    // Only digits, and at most three of them, so a sign, a space or "1000" fails before
    // getIntValue. "007" passes as 7, and "127" is then refused by the learnable check.
    if (text.isEmpty() || !text.containsOnly("0123456789") || text.length() > 3)
        return false;
    controller = text.getIntValue();
    return isLearnableController(controller);
}

} // namespace

bool isLearnableController(int controller) { return controller >= 0 && controller < kFirstModeController; }

const char* controllerMeaning(int controller)
{
    switch (controller)
    {
        case kControllerModWheel: return "mod wheel";
        case kControllerSustain: return "sustain pedal";
        case kControllerSlide: return "MPE slide";
        case kControllerDataEntry:
        case kControllerDataEntryFine: return "RPN data entry";
        case kControllerRpnFine:
        case kControllerRpnCoarse: return "RPN select";
        default: return nullptr;
    }
}

juce::String assignmentNotice(int controller, int row)
{
    // A row outside the table shows as "?" rather than indexing past paramDefs.
    const juce::String target = row >= 0 && row < kNumParams ? juce::String(paramDefs[row].name) : juce::String("?");
    const juce::String cc = "CC " + juce::String(controller);
    if (const char* meaning = controllerMeaning(controller))
        return cc + " (" + meaning + ") now moves " + target + " instead of the " + meaning + ".";
    return cc + " now moves " + target + ".";
}

juce::String writeControllerAssignments(const ControllerAssignments& assignments)
{
    juce::StringArray pairs;
    for (const auto& a : assignments)
        if (isLearnableController(a.controller) && a.row >= 0 && a.row < kNumParams)
            pairs.add(juce::String(a.controller) + kPairSeparator + paramDefs[a.row].id);
    return pairs.joinIntoString(" ");
}

ControllerAssignments readControllerAssignments(const juce::String& text)
{
    ControllerAssignments result;
    for (const auto& token : juce::StringArray::fromTokens(text, " \t\r\n", ""))
    {
        const int colon = token.indexOfChar(kPairSeparator);
        int controller = -1;
        // A colon at 0 means an empty controller, and -1 means a token without a separator; both
        // are skipped.
        if (colon <= 0 || !readController(token.substring(0, colon), controller))
            continue;
        const int row = paramIndex(token.substring(colon + 1).toRawUTF8());
        if (row < 0 || row >= kNumParams)
            continue;
        // The first entry for a controller or a row wins: in "74:cutoff 21:cutoff", 21 is dropped
        // because the cutoff row is taken.
        const bool taken = std::any_of(result.begin(), result.end(), [&](const ControllerAssignment& a) {
            return a.controller == controller || a.row == row;
        });
        if (!taken)
            result.push_back({ controller, row });
    }
    // Sorting comes after deduplication, so which duplicate wins follows the text order, not the
    // controller order.
    std::sort(result.begin(), result.end(),
              [](const ControllerAssignment& a, const ControllerAssignment& b) { return a.controller < b.controller; });
    return result;
}

bool parseControllerAssignment(const std::string& text, ControllerAssignment& assignment, std::string& problem)
{
    const auto colon = text.find(kPairSeparator);
    if (colon == std::string::npos)
    {
        problem = "--cc-map needs CC:PARAMID, got '" + text + "'";
        return false;
    }
    const std::string ccText = text.substr(0, colon);
    const std::string id = text.substr(colon + 1);
    int controller = -1;
    // An empty part before the colon, as in ":cutoff", fails here as a bad controller. Unlike the
    // text reader, this makes no duplicate check.
    if (!readController(juce::String(ccText), controller))
    {
        problem = "bad controller '" + ccText + "' in --cc-map (0.." + std::to_string(kFirstModeController - 1) + ")";
        return false;
    }
    const int row = paramIndex(id.c_str());
    if (row < 0 || row >= kNumParams)
    {
        problem = "unknown parameter '" + id + "' in --cc-map (see quenmora params)";
        return false;
    }
    assignment = { controller, row };
    return true;
}

} // namespace qm
