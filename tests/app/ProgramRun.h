#pragma once
#include <string>
#include <vector>

namespace TestSupport {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs the game program with these arguments, headless, and waits for it to end;
// it is killed if it runs longer than `timeoutSeconds`.
ProgramResult RunProgram(const std::vector<std::string>& args, int timeoutSeconds = 60);
// The same for another program of the build (a tool beside the game).
ProgramResult RunProgramAt(const std::string& program, const std::vector<std::string>& args, int timeoutSeconds = 60);

}  // namespace TestSupport
