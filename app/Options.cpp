#include "app/Options.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace App {
namespace {

double ParseSeconds(const std::string& option, const std::string& text) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(value) || value < 0)
        throw std::invalid_argument(fmt::format("{} needs a number of seconds, not '{}'", option, text));
    return value;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(fmt::format("{} needs a value", arg));
            return args[++i];
        };
        if (arg == "--headless") options.headless = true;
        else if (arg == "--fast") options.fast = true;
        else if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--resources") options.resources = value();
        else if (arg == "--prefs") options.prefs = value();
        else if (arg == "--quit-after") options.quitAfter = ParseSeconds(arg, value());
        else throw std::invalid_argument(fmt::format("unknown option '{}' (see --help)", arg));
    }
    if (options.fast) options.headless = true;
    return options;
}

std::string UsageText() {
    return "Usage: video-levels [options]\n"
           "  --headless            run without a window (the default when there is no display)\n"
           "  --fast                headless, fixed-length frames as fast as the machine allows\n"
           "  --resources DIR       the game's resource folder (default: the one built or installed)\n"
           "  --prefs FILE          keep progress and settings in FILE (default: the user's data folder)\n"
           "  --quit-after SECONDS  quit cleanly after that many seconds of game time\n"
           "  --help                show this text\n";
}

}  // namespace App
