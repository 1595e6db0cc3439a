// Which MIDI controller moves which parameter row: at most one controller per
// row and one row per controller. The text form ("74:cutoff 21:reso") is what
// the host state, the settings file and the command line hold.
#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace qm {

// Controllers 120..127 are channel mode messages (all sound off, reset,
// all notes off...): hosts send them when the transport stops, so they are
// never learned.
constexpr int kFirstModeController = 120;

struct ControllerAssignment
{
    int controller = -1; // 0..119
    int row = -1;        // parameter row
    bool operator==(const ControllerAssignment& o) const { return controller == o.controller && row == o.row; }
};

using ControllerAssignments = std::vector<ControllerAssignment>; // sorted by controller

bool isLearnableController(int controller);

// What the instrument does with a controller of its own, or nullptr when it
// has no meaning here.
const char* controllerMeaning(int controller);

// What assigning a controller to a row tells the player: the override for a
// controller with a meaning of its own, else the plain assignment.
juce::String assignmentNotice(int controller, int row);

juce::String writeControllerAssignments(const ControllerAssignments& assignments);
// Entries that are not CC:ID with a learnable controller and a known
// parameter, and later duplicates of a controller or a row, are skipped.
ControllerAssignments readControllerAssignments(const juce::String& text);

// One CC:PARAMID of the command line; false with a one-line problem.
bool parseControllerAssignment(const std::string& text, ControllerAssignment& assignment, std::string& problem);

} // namespace qm
