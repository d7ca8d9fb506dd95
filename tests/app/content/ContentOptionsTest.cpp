/*
 * Covers how command-line arguments become a command. ParseCommand returns a variant holding
 * either one command's options or a help text, and throws std::invalid_argument for arguments it
 * refuses. The first three tests call it directly, without a program name in the list. The last
 * one starts the built program to see those outcomes turned into output and exit codes.
 */
#include "app/content/ContentOptions.h"

#include "support/ChildProcess.h"

#include <gmock/gmock.h>

namespace {

using App::Content::Command;
using App::Content::ParseCommand;
using ::testing::HasSubstr;

// std::get throws when the variant holds another alternative, so each call also checks that the
// right command was chosen.
TEST(ContentOptionsTest, CommandsReadTheirOptions) {
    // Mixes the two spellings of an option value, joined by an equals sign and as a separate
    // argument; both must work.
    const Command pull = ParseCommand({"pull", "--config", "c.json", "--into=res", "--jobs", "7"});
    const auto& options = std::get<App::Content::PullOptions>(pull);
    EXPECT_EQ(options.config, "c.json");
    EXPECT_EQ(options.into, "res");
    EXPECT_EQ(options.jobs, 7);
    EXPECT_EQ(std::get<App::Content::PullOptions>(ParseCommand({"pull"})).jobs, 4);
    EXPECT_EQ(std::get<App::Content::CheckOptions>(ParseCommand({"check", "res"})).dir, "res");
    // With no folder given, dir stays empty; the parser does not fill in a default path.
    EXPECT_TRUE(std::get<App::Content::CheckOptions>(ParseCommand({"check"})).dir.empty());

    // The value -14 is a separate argument that starts with a dash and must still be read as a
    // number, not as an option. Positional inputs are collected in the order given.
    const auto conform = std::get<App::Content::ConformOptions>(
        ParseCommand({"conform", "a.mov", "clips", "--into", "out", "--jobs", "3", "--fit", "pad", "--crf", "18",
                      "--preset", "slow", "--loudness", "-14", "--true-peak=-2", "--add-silence"}));
    EXPECT_EQ(conform.inputs, (std::vector<std::filesystem::path>{"a.mov", "clips"}));
    EXPECT_EQ(conform.into, "out");
    EXPECT_EQ(conform.jobs, 3);
    EXPECT_EQ(conform.settings.fit, App::Content::ConformSettings::Fit::Pad);
    EXPECT_EQ(conform.settings.crf, 18);
    EXPECT_EQ(conform.settings.preset, "slow");
    EXPECT_EQ(conform.settings.loudness, -14);
    EXPECT_EQ(conform.settings.truePeak, -2);
    EXPECT_TRUE(conform.settings.addSilence);
    const auto defaults = std::get<App::Content::ConformOptions>(ParseCommand({"conform", "a.mp4", "--into", "out"}));
    EXPECT_EQ(defaults.jobs, 0) << "one a processor";
    EXPECT_EQ(defaults.settings.fit, App::Content::ConformSettings::Fit::Crop);
    EXPECT_EQ(defaults.settings.crf, 21);
    EXPECT_EQ(defaults.settings.loudness, -16);
    EXPECT_EQ(defaults.settings.truePeak, -1);
    EXPECT_FALSE(defaults.settings.addSilence);
}

TEST(ContentOptionsTest, EveryCommandHasItsHelp) {
    struct Case {
        std::vector<std::string> args;
        const char* usage;
    };
    // Empty arguments count as a request for help, and -h wins even after other valid options. The
    // version text travels in the same HelpRequest type.
    for (const Case& c :
         {Case{{}, "Subcommands:"}, Case{{"--help"}, "Subcommands:"}, Case{{"pull", "--help"}, "--jobs N"},
          Case{{"pull", "--jobs", "2", "-h"}, "--jobs N"}, Case{{"check", "--help"}, "check [OPTIONS] [DIR]"},
          Case{{"conform", "--help"}, "--loudness LUFS"}, Case{{"--version"}, "video-levels-content "}}) {
        const Command command = ParseCommand(c.args);
        // An assertion that ends the test, because the std::get below would throw on any other
        // alternative.
        ASSERT_TRUE(std::holds_alternative<App::Content::HelpRequest>(command));
        EXPECT_THAT(std::get<App::Content::HelpRequest>(command).text, HasSubstr(c.usage));
    }
}

TEST(ContentOptionsTest, BadArgumentsAreRefusedWithOneLineSayingWhat) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Numeric rows probe just past the limits: jobs 0 and 33 around 1 to 32, and crf 52 above 51.
    // A value such as 4x is refused whole instead of being read as 4, and -1 is quoted back like
    // 4x instead of getting the range message. A second subcommand counts as an unknown argument.
    const std::vector<Case> cases = {
        {{"fetch"}, "unknown argument 'fetch'"},
        {{"pull", "--jobs"}, "--jobs: 1 required N missing"},
        {{"pull", "--jobs", "0"}, "from 1 to 32"},
        {{"pull", "--jobs=33"}, "from 1 to 32"},
        {{"pull", "--jobs", "4x"}, "not '4x'"},
        {{"pull", "--jobs", "-1"}, "not '-1'"},
        {{"pull", "--into"}, "--into: 1 required DIR missing"},
        {{"pull", "extra"}, "unknown argument 'extra' (see video-levels-content pull --help)"},
        {{"check", "a", "b"}, "unknown argument 'b'"},
        {{"check", "--jobs"}, "unknown argument '--jobs'"},
        {{"pull", "check"}, "unknown argument 'check'"},
        {{"conform", "a.mp4"}, "--into is required"},
        {{"conform", "--into", "out"}, "CLIP is required"},
        {{"conform", "a.mp4", "--into", "out", "--fit", "stretch"}, "stretch"},
        {{"conform", "a.mp4", "--into", "out", "--crf", "52"}, "from 0 to 51"},
        {{"conform", "a.mp4", "--into", "out", "--loudness", "0"}, "from -40 to -5 LUFS"},
        {{"conform", "a.mp4", "--into", "out", "--true-peak", "1"}, "from -9 to 0 dBTP"},
        {{"conform", "a.mp4", "--into", "out", "--preset", "quick"}, "quick"},
    };
    for (const Case& c : cases) {
        // Reaching the line after the call means the arguments were accepted, which is recorded
        // without ending the loop. Only std::invalid_argument is caught; another exception type
        // leaves the loop and fails the test.
        try {
            ParseCommand(c.args);
            ADD_FAILURE() << "accepted: " << testing::PrintToString(c.args);
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.reason));
            // The message has to stay on one line, whatever the argument parser underneath
            // produces.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

TEST(ContentOptionsTest, TheProgramAnswersHelpAndBadArgumentsWithItsExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* output;
    };
    // Help and version requests exit with 0, while refused arguments exit with 64.
    for (const Case& c : {Case{{"--help"}, 0, "Subcommands:"}, Case{{"--version"}, 0, "video-levels-content 0"},
                          Case{{"pull", "--help"}, 0, "Exit status"}, Case{{"check", "--help"}, 0, "1080 x 1920"},
                          Case{{"pull", "--jobs", "0"}, 64, "--jobs"}}) {
        std::vector<std::string> args = c.args;
        // The program's path goes first, as a child process expects; a copy is needed because the
        // case is const.
        args.insert(args.begin(), VL_CONTENT_PROGRAM);
        TestSupport::ChildProcess program(args);
        // The wait comes before Output() is read, so the text is compared only once the program
        // has ended or been killed.
        EXPECT_EQ(program.WaitOrKill(30), c.exitCode) << args.back();
        EXPECT_THAT(program.Output(), HasSubstr(c.output)) << args.back();
    }
}

}  // namespace
