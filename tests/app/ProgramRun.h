#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// A copy of the packed resources that a test may change; removed with it.
struct ResourcesCopy {
    std::filesystem::path dir;
    ResourcesCopy() : dir(std::filesystem::temp_directory_path() / ("vl-resources-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::copy(VL_RESOURCES_DIR, dir, std::filesystem::copy_options::recursive);
    }
    ~ResourcesCopy() { std::filesystem::remove_all(dir); }
};

struct RunExtras {
    std::string program;                                   // empty: the game program
    std::vector<std::pair<std::string, std::string>> env;  // set in the child after the display is unset (empty: unset)
    int signal = 0;                                        // sent once the output holds `signalOn` ...
    std::string signalOn;
    double secondsToExit = -1;  // ... and how long the program took from then to its end
};

// Runs the game program with these arguments, headless, and waits for it to end;
// it is killed if it runs longer than `timeoutSeconds`.
ProgramResult RunProgram(const std::vector<std::string>& args, int timeoutSeconds = 60);
ProgramResult RunProgram(const std::vector<std::string>& args, int timeoutSeconds, RunExtras& extras);

}  // namespace TestSupport
