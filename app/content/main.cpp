/*
 * Parses the arguments into one of several commands and turns its outcome into the exit code. Stop
 * signals only set a flag, which a pull polls so that it can end in an orderly way.
 */
#include "app/content/CheckCommand.h"
#include "app/content/ContentOptions.h"
#include "app/content/PullCommand.h"
#include "engine/core/Log.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

// Written from a signal handler, where little more than setting such a flag is allowed; the pull
// does the actual stopping.
std::atomic<bool> g_stop{false};
void OnStop(int) { g_stop = true; }

}  // namespace

int main(int argc, char** argv) {
    using namespace App::Content;
    Command command;
    try {
        command = ParseCommand(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "video-levels-content: %s\n", e.what());
        return BadArguments;
    }
    if (const auto* help = std::get_if<HelpRequest>(&command)) {
        std::fputs(help->text.c_str(), stdout);
        return Success;
    }
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    std::signal(SIGHUP, OnStop);
    try {
        // Bars are drawn only when standard output is a terminal; in a pipe or log their cursor
        // codes would be noise.
        if (const auto* pull = std::get_if<PullOptions>(&command)) return RunPull(*pull, stdout, ::isatty(STDOUT_FILENO), g_stop);
        return RunCheck(std::get<CheckOptions>(command), stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "video-levels-content: %s\n", e.what());
        return Failure;
    }
}
