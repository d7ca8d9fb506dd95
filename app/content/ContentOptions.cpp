/*
 * Turns the command line into one value: the options of a command, or a help text to print
 * instead. The first argument picks the command, whose parser then walks the rest from left to
 * right. Nothing is printed or run here and no path is looked up; a bad argument ends the parse
 * with an exception, so a caller gets complete options or none.
 */
#include "app/content/ContentOptions.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

namespace App::Content {
namespace {

// The error message and the help text of pull insert this same limit.
constexpr int MaxJobs = 32;

int ParseJobs(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "4x" leaves a rest, "+4" and an empty text do not parse,
    // and a number too large for int reports an error.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > MaxJobs)
        throw std::invalid_argument(fmt::format("--jobs needs a whole number from 1 to {}, not '{}'", MaxJobs, text));
    return value;
}

// Walks the arguments of one command; `value` takes the argument after an option.
class Arguments {
public:
    // Keeps a reference, so the vector must outlive the walker.
    explicit Arguments(const std::vector<std::string>& args) : _args(args) {}
    bool Next(std::string& arg) {
        if (_index >= _args.size()) return false;
        arg = _args[_index++];
        return true;
    }
    // Takes whatever comes next, even if it begins with a dash: after "--config", the text
    // "--help" is a file name and not a request for help. An option at the very end has nothing to
    // take and throws.
    const std::string& Value(const std::string& option) {
        if (_index >= _args.size()) throw std::invalid_argument(option + " needs a value");
        return _args[_index++];
    }

private:
    const std::vector<std::string>& _args;
    size_t _index = 1;  // after the command's name
};

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Later options overwrite earlier ones, so the last "--jobs" counts. Options that are not given
// keep the defaults of PullOptions.
Command ParsePull(const std::vector<std::string>& args) {
    PullOptions options;
    Arguments walk(args);
    for (std::string arg; walk.Next(arg);) {
        // Arguments are judged in order: "--jobs 4 --help" gives the help text, but "--jobs 0
        // --help" throws before the help is reached.
        if (IsHelp(arg)) return HelpRequest{PullUsage()};
        // Option and value are separate arguments; "--jobs=4" matches no branch and is refused as
        // unknown.
        if (arg == "--config") options.config = walk.Value(arg);
        else if (arg == "--into") options.into = walk.Value(arg);
        else if (arg == "--jobs") options.jobs = ParseJobs(walk.Value(arg));
        else throw std::invalid_argument(fmt::format("pull: unknown argument '{}' (see pull --help)", arg));
    }
    return options;
}

Command ParseCheck(const std::vector<std::string>& args) {
    CheckOptions options;
    Arguments walk(args);
    bool haveDir = false;
    for (std::string arg; walk.Next(arg);) {
        if (IsHelp(arg)) return HelpRequest{CheckUsage()};
        // Refuses a second folder and anything with a leading dash, so a folder named "-clips" has
        // to be given as "./-clips". The flag is used instead of testing for an empty path,
        // because an empty argument also counts as the one folder.
        if (arg.starts_with("-") || haveDir)
            throw std::invalid_argument(fmt::format("check: unknown argument '{}' (see check --help)", arg));
        options.dir = arg;
        haveDir = true;
    }
    return options;
}

}  // namespace

// Expects the arguments without the program's name. The test for an empty list must come first,
// since the rest reads args[0].
Command ParseCommand(const std::vector<std::string>& args) {
    if (args.empty() || IsHelp(args[0])) return HelpRequest{ProgramUsage()};
    if (args[0] == "pull") return ParsePull(args);
    if (args[0] == "check") return ParseCheck(args);
    // The commands are listed by hand here and in ProgramUsage; a new one needs both, besides its
    // own branch above.
    throw std::invalid_argument(fmt::format("unknown command '{}' (commands: pull, check; see --help)", args[0]));
}

std::string ProgramUsage() {
    return "Usage: video-levels-content COMMAND [OPTIONS]\n"
           "\n"
           "Fills and checks the folder of level clips that the game plays.\n"
           "\n"
           "Commands:\n"
           "  pull    download every level's video from the online level list into a clip folder\n"
           "  check   check a clip folder as the game will read it\n"
           "\n"
           "Run 'video-levels-content COMMAND --help' for a command's options.\n";
}

std::string PullUsage() {
    // Goes through fmt, so a literal brace in this text would have to be doubled. The limit for
    // jobs is filled in, but "default 4" is typed by hand and must follow PullOptions::jobs.
    return fmt::format(
        "Usage: video-levels-content pull [--config FILE] [--into DIR] [--jobs N]\n"
        "\n"
        "Fetches the level list named by the game's settings (ConfigUrl, SpreadsheetServiceAddress,\n"
        "VideoLinkHost), then downloads each level's video as Balance/Level_N.mp4. Each clip is\n"
        "checked before it replaces the one in the folder, and the folder changes only at the end\n"
        "of the pull. A second pull asks the server only for what changed, and a broken download\n"
        "goes on where it stopped.\n"
        "\n"
        "Options:\n"
        "  --config FILE  read the settings from FILE instead of the game's resources/config.json\n"
        "  --into DIR     fill DIR/Balance of a resource folder (e.g. the game's resources, for a\n"
        "                 release) instead of the user's data folder\n"
        "  --jobs N       downloads at a time, 1 to {} (default 4)\n"
        "  --help         show this text\n"
        "\n"
        "Exit codes: 0 when every level is in place, 1 when a level or the list failed (a summary\n"
        "says which and why), 64 for bad arguments, 130 when stopped by Ctrl-C.\n",
        MaxJobs);
}

std::string CheckUsage() {
    return "Usage: video-levels-content check [DIR]\n"
           "\n"
           "Checks a clip folder as the game will read it: the clips are numbered Level_1 to Level_N\n"
           "without a gap, and every clip opens and decodes its first and last frame with the game's\n"
           "video code. Prints each level's duration, size, resolution, frame rate, codec and sound,\n"
           "with warnings for what will look wrong on the 1080 x 1920 portrait screen.\n"
           "\n"
           "DIR is a resource folder holding Balance/, or a Balance folder itself (default: the one\n"
           "'pull' fills in the user's data folder).\n"
           "\n"
           "Exit codes: 0 when every clip can be played (warnings allowed), 1 on any error, 64 for\n"
           "bad arguments.\n";
}

}  // namespace App::Content
