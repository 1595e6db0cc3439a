// quenmora: the command-line tool. The processor without an editor, for
// listing parameters, rendering audio and inspecting wavetables.
#include "CliCommands.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help")
    {
        std::cout << qm::cli::helpText();
        return args.empty() ? 2 : 0;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser; // message thread for the processor
    const std::string command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    return qm::cli::runCommand(command, rest, std::cout, std::cerr);
}
