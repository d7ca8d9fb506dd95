#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace App {

// The one way a program of the game reads its command line (CLI11). A program declares its
// options (and subcommands) on the parser that NewCommandLine makes, and the help text is
// made from those declarations; --help, -h and --version are there on every parser.
//
// The help text leads with its "Usage:" line, then the description, the options and the
// footer, which is the layout help2man reads into a manual page.
std::unique_ptr<CLI::App> NewCommandLine(const std::string& program, const std::string& description);

// "PROGRAM VERSION", the answer to --version.
std::string VersionLine(const std::string& program);

// Parses `args` (without the program's name). Returns the help or version text when one
// was asked for; nothing when the program is to run. Fails with std::invalid_argument whose
// message is one line saying what is wrong.
std::optional<std::string> ParseCommandLine(CLI::App& parser, const std::vector<std::string>& args);

// For main(): parses argv; prints the help or version text and returns Success, or prints
// "PROGRAM: what is wrong" on standard error and returns BadArguments; nothing when the
// program is to run.
std::optional<int> ReadCommandLine(CLI::App& parser, int argc, const char* const* argv);

}  // namespace App
