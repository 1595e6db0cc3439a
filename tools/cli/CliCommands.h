// The commands of the quenmora tool. Each returns the process exit code:
// 0 success, 2 bad arguments or unreadable input (with a one-line message).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qm::cli {

// Exit codes shared by every command: 0 success, 2 bad arguments or unreadable input, and 1 for
// failures such as a write failure or a failed qa check.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// helpText builds the --help output; runCommand maps a command name to one of the run functions
// below.
std::string helpText();
int runCommand(const std::string& command, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Each run function takes the argument list, writes results to out and messages to err, and
// returns one of the codes above.
int runParams(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runBanks(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runPresets(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runBankText(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runQa(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runTransientCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runWtb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runStateRoundtrip(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace qm::cli
