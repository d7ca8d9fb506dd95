/*
 * Reads the command line into the options, then runs the program unless parsing gave an exit code.
 */
#include "app/CommandLine.h"
#include "app/Options.h"
#include "app/Program.h"

#include <CLI/App.hpp>

int main(int argc, char** argv) {
    App::Options options;
    if (const auto exitCode = App::ReadCommandLine(*App::GameCommandLine(options), argc, argv)) return *exitCode;
    return App::RunProgram(options);
}
