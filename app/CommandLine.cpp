/*
 * Wraps CLI11 so that a parse ends in one of three ways: text to print, an error of one line, or
 * nothing, which lets the program run. The caller declares its options on the parser from
 * NewCommandLine, then ReadCommandLine hands argv to ParseCommandLine and maps the outcome to a
 * stream and an exit code. CLI11 reports help, version and mistakes alike by throwing, and
 * ParseCommandLine is where those exceptions are told apart.
 */
#include "app/CommandLine.h"

#include "app/ExitCodes.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace App {
namespace {

constexpr std::size_t OptionColumn = 34;

// The usage line first, as manual-page makers expect, then what the program does.
class HelpLayout : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        std::string text = make_usage(app, name) + "\n" + make_description(app);
        text += make_positionals(app) + make_groups(app, mode) + make_subcommands(app, mode);
        const std::string footer = make_footer(app);
        if (!footer.empty()) text += "\n" + footer;
        return text;
    }

    // A command's summary: the first line of its description.
    std::string make_subcommand(const CLI::App* command) const override {
        const std::string& description = command->get_description();
        std::stringstream out;
        // Without a line break find() gives npos, and substr(0, npos) is the whole description.
        CLI::detail::format_help(out, command->get_display_name(), description.substr(0, description.find('\n')),
                                 column_width_);
        return out.str();
    }

    // An option's value name only; what it needs or excludes is said in its description.
    std::string make_option_opts(const CLI::Option* option) const override {
        // A flag has a type size of 0 because it takes no value, so it shows its names alone.
        if (!option->nonpositional() || option->get_type_size() == 0 || option->get_type_name().empty()) return {};
        return " " + option->get_type_name();
    }
};

// The selected subcommands' names after the program's, as the user types them.
std::string CommandName(const CLI::App& parser) {
    std::string name = parser.get_name();
    // Goes down one level of parsed subcommands per turn, so `tool pack --bad` ends as "tool
    // pack".
    for (const CLI::App* command = &parser;;) {
        const auto selected = command->get_subcommands();
        if (selected.empty()) return name;
        command = selected.front();
        name += " " + command->get_name();
    }
}

}  // namespace

std::string VersionLine(const std::string& program) { return program + " " + VL_VERSION; }

std::unique_ptr<CLI::App> NewCommandLine(const std::string& program, const std::string& description) {
    auto parser = std::make_unique<CLI::App>(description, program);
    auto layout = std::make_shared<HelpLayout>();
    layout->column_width(OptionColumn);
    // Set before the parser is handed out, because a subcommand copies its parent's formatter when
    // it is added.
    parser->formatter(layout);
    parser->set_help_flag("-h,--help", "show this text and exit");
    parser->add_flag_callback(
        "--version", [] { throw CLI::CallForVersion(); }, "show the program's version and exit");
    return parser;
}

std::optional<std::string> ParseCommandLine(CLI::App& parser, const std::vector<std::string>& args) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them from the back
    try {
        parser.parse(reversed);
    } catch (const CLI::CallForVersion&) {
        // CallForVersion derives from Success, and Success from ParseError, so the handlers go
        // from narrow to wide; with Success first, --version would print the help text.
        return VersionLine(parser.get_name()) + "\n";
    } catch (const CLI::Success&) {
        return parser.help();
    } catch (const CLI::ParseError& e) {
        // remaining(true) also gathers what subcommands left over. Just the first leftover is
        // named: `--foo --bar` gives "unknown argument '--foo'".
        const std::vector<std::string> unknown = parser.remaining(true);
        const bool extra = dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr && !unknown.empty();
        std::string reason = extra ? "unknown argument '" + unknown.front() + "'" : e.what();
        // The message can quote a value that holds line breaks, and callers are promised a single
        // line.
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        throw std::invalid_argument(reason + " (see " + CommandName(parser) + " --help)");
    }
    return std::nullopt;
}

std::optional<int> ReadCommandLine(CLI::App& parser, int argc, const char* const* argv) {
    try {
        // Skips the program's name, so argc must be at least 1.
        const auto answer = ParseCommandLine(parser, std::vector<std::string>(argv + 1, argv + argc));
        if (!answer) return std::nullopt;
        std::fputs(answer->c_str(), stdout);
        return Success;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s: %s\n", parser.get_name().c_str(), e.what());
        return BadArguments;
    }
}

}  // namespace App
