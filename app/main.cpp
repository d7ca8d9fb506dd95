/*
 * Parses the options and either prints help or version text or runs the program, whose result
 * becomes the exit code. Help wins when both texts are asked for.
 */
#include "app/Options.h"
#include "app/Program.h"

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv) {
    App::Options options;
    try {
        options = App::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "video-levels: %s\n", e.what());
        return 64;
    }
    if (options.help) {
        std::fputs(App::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(App::VersionText().c_str());
        return 0;
    }
    return App::RunProgram(options);
}
