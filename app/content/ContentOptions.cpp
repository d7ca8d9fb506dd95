/*
 * Turns the argument list into one Command that holds the options of the chosen subcommand, or a
 * HelpRequest. ParseCommand builds the CLI11 command tree; AddCommand gives each subcommand its
 * own options object, which a Declare function binds to option names, and a callback copies that
 * object into the result when its subcommand was chosen. Ranges and word lists are checked during
 * the parse, so a bad value is refused before a command has its options.
 */
#include "app/content/ContentOptions.h"

#include "app/CommandLine.h"
#include "app/OptionChecks.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <stdexcept>

namespace App::Content {
namespace {

// The help texts of `pull` and `conform` spell this number out, so they must change with it.
constexpr int MaxJobs = 32;

// The folder this game plays, for the help texts: where none is installed, the help says so
// instead of failing.
std::string GamePlaysFolderText() {
    // Every ParseCommand call gets here, whichever command was typed, because the options of all
    // commands are declared before the parse. An exception let through would therefore stop `new`
    // and `conform` as well.
    try {
        return GamePlaysFolder().string();
    } catch (const std::runtime_error&) {
        return "none is installed";
    }
}

// How a clip is conformed; `conform` and `pull --conform` share these options.
void DeclareConformSettings(CLI::App& command, ConformSettings& settings) {
    // CLI11 stores references to the fields of `settings` and writes through them while parsing,
    // so the object must outlive the parse. An option left out keeps the default from
    // ConformSettings; the defaults in the help texts are written by hand and must follow it.
    command
        .add_option_function<std::string>(
            "--fit",
            [&settings](const std::string& fit) {
                // The check below runs before this and lets only two words through, so whatever is
                // not "pad" is "crop".
                settings.fit = fit == "pad" ? ConformSettings::Fit::Pad : ConformSettings::Fit::Crop;
            },
            "a picture of another shape: 'crop' cuts it to fill\nthe screen (default), 'pad' shows it whole "
            "with\nblack bars")
        ->type_name("crop|pad")
        ->check(OneOf({"crop", "pad"}));
    command
        .add_option("--crf", settings.crf,
                    "picture quality, 0 (lossless) to 51 (worst); each 6\nhalves the size (default 21)")
        ->type_name("N")
        ->check(WholeNumber(0, 51));
    // The name reaches x264 unchanged as its `preset` option, so the list may hold only names that
    // x264 knows.
    command.add_option("--preset", settings.preset, "the encoder's speed against size (default medium)")
        ->type_name("NAME")
        ->check(
            OneOf({"ultrafast", "superfast", "veryfast", "faster", "fast", "medium", "slow", "slower", "veryslow"}));
    // PlanSound subtracts the measured loudness from this target to get the gain: a clip at -23
    // LUFS with a target of -16 is raised by 7 dB.
    command.add_option("--loudness", settings.loudness, "integrated loudness, -40 to -5 LUFS (default -16)")
        ->type_name("LUFS")
        ->check(Number({.low = -40, .high = -5, .needs = "a loudness from -40 to -5 LUFS"}));
    // SoundFilters sets its limiter 0.5 dB below this and turns it into a linear level, so the
    // range from -9 to 0 dBTP gives limits from 0.3350 to 0.9441.
    command.add_option("--true-peak", settings.truePeak, "highest true peak, -9 to 0 dBTP (default -1)")
        ->type_name("DBTP")
        ->check(Number({.low = -9, .high = 0, .needs = "a true peak from -9 to 0 dBTP"}));
    command.add_flag("--add-silence", settings.addSilence, "give a clip without sound a silent track");
}

void DeclarePull(CLI::App& command, PullOptions& options) {
    // The description so far is the one-line summary that AddCommand passed in. Setting a
    // description replaces the old one, so the summary is put in front again.
    command.description(command.get_description() + "\n\n" +
                        "The level list is the one the game's settings name (ConfigUrl,\n"
                        "SpreadsheetServiceAddress, VideoLinkHost); each level's video becomes\n"
                        "Balance/Level_N.mp4. Each clip is checked before it replaces the one in the folder,\n"
                        "and the folder changes only at the end of the pull. A second pull asks the server\n"
                        "only for what changed, and a broken download goes on where it stopped. A level that\n"
                        "fails keeps its older clip; one that has none holds back the levels after it (they\n"
                        "wait, checked, in Balance/.pull for the next pull), so the folder always plays.");
    command
        .add_option("--config", options.config,
                    "read the settings from FILE instead of the\ngame's resources/config.json")
        ->type_name("FILE");
    // The folder is looked up now, while the option is declared, and becomes part of the help
    // text; it does not set `options.into`.
    command
        .add_option("--into", options.into,
                    "fill DIR/Balance of the resource folder DIR\n(made if missing); default: the folder this\n"
                    "game plays, " +
                        GamePlaysFolderText())
        ->type_name("DIR");
    command.add_option("--jobs", options.jobs, "downloads at a time, 1 to 32 (default 4)")
        ->type_name("N")
        ->check(WholeNumber(1, MaxJobs));
    command.add_flag(
        "--conform", options.conform,
        "make each new clip fit the game (as 'conform' does)\nbefore it is put in place; the options below\n"
        "say how");
    // These fill the settings inside PullOptions, apart from those of `conform`, so a new conform
    // setting declared in that function appears in both commands.
    DeclareConformSettings(command, options.conformSettings);
    // These numbers are a promise to scripts: 64 is the usual status for wrong usage, and 130 is
    // 128 plus the number of SIGINT, 2.
    command.footer(
        "Exit status: 0 when every level is in place, 1 when a level or the list failed (a\n"
        "summary says which and why), 64 for a bad command line, 130 when stopped by Ctrl-C.");
}

void DeclareCheck(CLI::App& command, CheckOptions& options) {
    command.description(command.get_description() + "\n\n" +
                        "The clips must be numbered Level_1 to Level_N without a gap, and every clip must\n"
                        "open, read to its end and decode its first and last key frame with the game's\n"
                        "video code. Prints each\n"
                        "level's duration, size, resolution, frame rate, codec and sound, with warnings for\n"
                        "what will look wrong on the 1080 x 1920 portrait screen.\n\n"
                        "A product folder (one holding product.json) is checked whole: its product.json, icon,\n"
                        "JSON files and window title, and its clips laid over the default resources as its\n"
                        "build will lay them.");
    // A name without dashes makes this a positional argument. It is not required, so leaving it
    // out is no error and `options.dir` keeps its initial value.
    command.add_option("DIR", options.dir,
                       "a product folder, a resource folder holding\nBalance/, or a Balance folder itself "
                       "(default:\nthe folder this game plays, " +
                           GamePlaysFolderText() + ")");
    command.footer(
        "Exit status: 0 when every clip can be played (warnings allowed), 1 on any error,\n"
        "64 for a bad command line.");
}

void DeclareNew(CLI::App& command, NewOptions& options) {
    command.description(command.get_description() + "\n\n" +
                        "Writes product.json, a starter icon.svg, project_settings.json titled with the name,\n"
                        "config.json for 'pull' and an empty Balance folder, then says what to do next. A\n"
                        "file the folder leaves out comes from the default game's resources when the\n"
                        "product is built. DIR must not exist yet, or be empty.");
    // The folder and --name are the two values that `new` cannot do without; a missing one fails
    // the parse. The options after them have no check here, and one left out leaves its field as
    // NewOptions set it.
    command.add_option("DIR", options.dir, "the product folder to make")->required();
    command.add_option("--name", options.name, "the game's name, as menus and its window show it")
        ->type_name("NAME")
        ->required();
    command.add_option("--id", options.id, "its reverse-domain id (default: org.example.\nand the name)")
        ->type_name("ID");
    command
        .add_option("--executable", options.executable,
                    "its program and package name (default: from\nthe name, such as my-game)")
        ->type_name("PROGRAM");
    command.add_option("--summary", options.summary, "one line that says what the game is")->type_name("TEXT");
    command
        .add_option("--maintainer", options.maintainer,
                    "who answers for the package (default:\n$DEBFULLNAME <$DEBEMAIL>)")
        ->type_name("'NAME <EMAIL>'");
    command.footer("Exit status: 0 when the folder was made, 1 when it was not, 64 for a bad command line.");
}

void DeclareConform(CLI::App& command, ConformOptions& options) {
    // The figures here repeat what PlanPicture does: its scale is at most 1, its rate is capped at
    // 30 and its key frames are 2 s apart. A change there has to be made in this text too.
    command.description(command.get_description() + "\n\n" +
                        "Each clip becomes what the game plays best: turned upright, cut (or padded) to the\n"
                        "1080 x 1920 portrait screen and never scaled up (a smaller portrait clip keeps its\n"
                        "size), 30 frames a second or the clip's own rate when lower, H.264 with a key frame\n"
                        "at least every 2 s, AAC stereo at 48 kHz at one loudness (EBU R128), index first.\n"
                        "The result keeps the clip's name with .mp4 (Level_3.mov becomes DIR/Level_3.mp4) and\n"
                        "replaces an older result whole once it is done; the clips themselves are only read.\n"
                        "A folder given as CLIP stands for its .mp4, .mov, .m4v and .3gp files.");
    // The target is a list, so this positional takes any number of clips. That is why the result
    // folder is a named option and not a last positional, which could not be told from a clip.
    command.add_option("CLIP", options.inputs, "clips (MP4 or QuickTime), or folders of clips")
        ->required()
        ->type_name("CLIP");
    command
        .add_option("--into", options.into, "the folder the results go to (made if missing),\ne.g. resources/Balance")
        ->required()
        ->type_name("DIR");
    // Left out, the field stays 0, which stands for one clip a processor. A typed 0 is refused, as
    // the check starts at 1.
    command.add_option("--jobs", options.jobs, "clips at a time, 1 to 32 (default: one a processor)")
        ->type_name("N")
        ->check(WholeNumber(1, MaxJobs));
    DeclareConformSettings(command, options.settings);
    command.footer(
        "Exit status: 0 when every clip was conformed, 1 when one failed (its old result, if\n"
        "any, is kept), 64 for a bad command line, 130 when stopped by Ctrl-C (the clips\n"
        "finished by then are in place).");
}

// A command of the tool: `declare` adds its options; choosing it makes them the result.
template <typename Options>
void AddCommand(CLI::App& tool, Command& result, const char* name, const char* summary,
                void (*declare)(CLI::App&, Options&)) {
    // CLI11 keeps references into this object after the function returns. The callback below holds
    // a share of it, so it lives as long as the command does.
    auto options = std::make_shared<Options>();
    CLI::App* command = tool.add_subcommand(name, summary);
    command->set_help_flag("-h,--help", "show this text and exit");
    // Comes after add_subcommand has set the summary, because the Declare functions read it back
    // to build their descriptions.
    declare(*command, *options);
    // Runs only for the subcommand that was chosen, once its options are parsed. `result` is
    // captured by reference and so must outlive the parse.
    command->callback([&result, options] { result = *options; });
}

}  // namespace

Command ParseCommand(const std::vector<std::string>& args) {
    Command result;
    auto tool = NewCommandLine(
        "video-levels-content",
        "Starts game makers' product folders, and fills, conforms and checks the level clips a game plays.");
    // Zero is allowed so that a bare call is not an error but ends in the general help below; a
    // second command on the same line is refused.
    tool->require_subcommand(0, 1);
    // The command table: each command's name, summary and options.
    AddCommand<PullOptions>(*tool, result, "pull",
                            "Downloads every level's video from the online level list into a clip folder.",
                            DeclarePull);
    AddCommand<CheckOptions>(*tool, result, "check",
                             "Checks a clip folder as the game will read it, or a whole product folder.", DeclareCheck);
    AddCommand<NewOptions>(*tool, result, "new", "Starts a product folder: a game of the maker's own.", DeclareNew);
    AddCommand<ConformOptions>(*tool, result, "conform",
                               "Makes clips fit the game: portrait, H.264 and AAC at one loudness.", DeclareConform);
    tool->footer(
        "Run 'video-levels-content COMMAND --help' for a command's options.\n\n"
        "Exit status: 0 on success, 1 when the command failed, 64 for a bad command line,\n"
        "130 when stopped by Ctrl-C.");
    // Must come before `result` is read: the callbacks fill it during this parse. An answer, such
    // as the text for --help, wins over any command.
    if (const auto answer = ParseCommandLine(*tool, args)) return HelpRequest{*answer};
    // The callbacks store only command options, so a HelpRequest still in place means that no
    // command was given.
    if (std::holds_alternative<HelpRequest>(result)) return HelpRequest{tool->help()};
    return result;
}

}  // namespace App::Content
