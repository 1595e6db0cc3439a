// Runs the quenmora tool as a separate process and collects its output.
#pragma once

#include <juce_core/juce_core.h>

namespace qm::test {

struct CliRun
{
    int exitCode = -1;
    juce::String output; // standard output and error together
};

inline CliRun runCli(const juce::StringArray& args)
{
    juce::StringArray command { QUENMORA_CLI_PATH };
    command.addArray(args);
    juce::ChildProcess process;
    CliRun run;
    if (!process.start(command))
        return run;
    run.output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    run.exitCode = static_cast<int>(process.getExitCode());
    return run;
}

} // namespace qm::test
