// The test host's display: see BareDisplay.cpp.
#pragma once

namespace qm::test {

// Makes X errors non-fatal for this process, as a host's toolkit does: they
// are printed and counted instead of ending the program.
void keepRunningOnXErrors();
int xErrorsSeen();

} // namespace qm::test
