/*
 * Declares the game's command line as bindings from option names to fields of an Options value, so
 * parsing fills the fields directly. Some options write straight into a field; others go through a
 * callback, to set an optional, set two fields or turn a name into an enum value. Checks run
 * before callbacks, and several callbacks rely on that. GameCommandLine adds the program's name,
 * description and footer, and both ParseOptions and UsageText build on it, so the help and the
 * parser share one set of declarations.
 */
#include "app/Options.h"

#include "app/CommandLine.h"
#include "app/OptionChecks.h"
#include "app/ResourceLocation.h"
#include "sdk/Mediation/TestSettings.h"

#include <CLI/CLI.hpp>

#include <limits>

namespace App {
namespace {

using Scripts::Config::BuildType;
using Scripts::Config::LevelMode;

// CLI11 groups options by this exact text, so sharing the constant keeps them under one heading.
constexpr const char* TestAdsGroup =
    "Test ads (replacing resources/Sdk/mediation_test.json; chances 0 to 1, times in seconds)";

// Binds each test-ad option to an optional field that stays empty unless the option is given. The
// parser keeps references into `ads`, which therefore has to live as long as the parser does.
void AddTestAdOptions(CLI::App& parser, AdTestOptions& ads) {
    const auto chance = [&](const char* name, std::optional<float>& field, const char* what) {
        parser
            .add_option_function<float>(
                name, [&field](float value) { field = value; }, what)
            ->type_name("P")
            ->check(Chance())
            ->group(TestAdsGroup);
    };
    const auto seconds = [&](const char* name, std::optional<float>& field, const char* what) {
        parser
            .add_option_function<float>(
                name, [&field](float value) { field = value; }, what)
            ->type_name("SECONDS")
            ->check(FloatSeconds())
            ->group(TestAdsGroup);
    };
    chance("--ad-fill-chance", ads.fillChance, "share of ad loads that get an ad");
    seconds("--ad-load-latency", ads.loadLatency, "time an ad load takes");
    chance("--ad-load-failure-chance", ads.loadFailureChance, "share of ad loads that fail with an error");
    chance("--ad-display-failure-chance", ads.displayFailureChance, "share of shows that fail instead of displaying");
    seconds("--ad-interstitial-time", ads.interstitialDisplayTime, "how long a test interstitial stays up");
    seconds("--ad-rewarded-time", ads.rewardedDisplayTime, "how long a test rewarded ad stays up");
    seconds("--ad-reward-watch-time", ads.rewardWatchTime, "how long a rewarded ad must be watched for its reward");
    seconds("--ad-closable-after", ads.closableAfter, "when the close button of a test ad becomes live");
    // There is no form that sets false: without the flag the field stays empty and ApplyTo keeps
    // the existing setting.
    parser
        .add_flag_callback(
            "--ad-auto-close", [&ads] { ads.autoClose = true; },
            "test ads close by themselves in a window too\n(headless they always do)")
        ->group(TestAdsGroup);
}

}  // namespace

// Overwrites just the settings whose option was given. Presence is tested, not value, so
// `--ad-fill-chance 0` does set the chance to 0.
void AdTestOptions::ApplyTo(Sdk::Mediation::TestSettings& settings) const {
    if (fillChance) settings.fillChance = *fillChance;
    if (loadLatency) settings.loadLatency = *loadLatency;
    if (loadFailureChance) settings.loadFailureChance = *loadFailureChance;
    if (displayFailureChance) settings.displayFailureChance = *displayFailureChance;
    if (interstitialDisplayTime) settings.interstitialDisplayTime = *interstitialDisplayTime;
    if (rewardedDisplayTime) settings.rewardedDisplayTime = *rewardedDisplayTime;
    if (rewardWatchTime) settings.rewardWatchTime = *rewardWatchTime;
    if (closableAfter) settings.closableAfter = *closableAfter;
    if (autoClose) settings.autoClose = *autoClose;
}

void AddGameOptions(CLI::App& parser, Options& options) {
    parser.add_flag("--headless", options.headless, "run without a window (the default when there is no display)");
    // Sets both fields, so code that looks at `headless` alone also covers a fast run.
    parser.add_flag_callback(
        "--fast", [&options] { options.fast = options.headless = true; },
        "headless, fixed-length frames as fast as the machine allows");
    // The path is not checked while parsing; RunProgram tests the folder it ends up with before
    // starting the engine.
    parser
        .add_option("--resources", options.resources,
                    "the game's resource folder\n(default: the one built or installed)")
        ->type_name("DIR");
    parser
        .add_option("--prefs", options.prefs, "keep progress and settings in FILE\n(default: the user's data folder)")
        ->type_name("FILE");
    // 0 is accepted and differs from leaving the option out: the hook in AddQuitHooks then asks to
    // quit at the end of the first frame.
    parser
        .add_option_function<double>(
            "--quit-after", [&options](double seconds) { options.quitAfter = seconds; },
            "quit cleanly after that many seconds since start\n(unscaled time)")
        ->type_name("SECONDS")
        ->check(DoubleSeconds());
    // Kept so that --screenshot-every can name it as a requirement below.
    CLI::Option* dir = parser
                           .add_option("--screenshot-dir", options.screenshotDir,
                                       "write a PNG of the picture into DIR\nevery --screenshot-every seconds")
                           ->type_name("DIR");
    // The interval must be above 0, so "0" is refused while "0.1" passes. Given without
    // --screenshot-dir, the option is an error rather than being ignored.
    parser
        .add_option("--screenshot-every", options.screenshotEvery,
                    "time between screenshots (default 1); needs\n--screenshot-dir")
        ->type_name("SECONDS")
        ->check(Number({.low = 0,
                        .high = std::numeric_limits<double>::max(),
                        .lowIncluded = false,
                        .needs = "a number of seconds above 0"}))
        ->needs(dir);
    // Area() has already accepted the text by the time the callback runs, so AreaFromText gives a
    // value here and a typing mistake cannot pass as "no safe area".
    parser
        .add_option_function<std::string>(
            "--safe-area", [&options](const std::string& text) { options.safeArea = AreaFromText(text); },
            "the display's safe area in pixels from its\nbottom-left corner (default: the whole window)")
        ->type_name("X,Y,W,H")
        ->check(Area());
    parser.add_flag("--offline", options.offline, "behave as if the device had no network");
    parser
        .add_option_function<std::string>(
            "--build-type",
            [&options](const std::string& name) {
                // Any name but the first counts as GetVideosFromResources, which holds because
                // OneOf below lets just these two through. A further build type needs a change in
                // both places.
                options.buildType = name == "DownloadVideosOnStart" ? BuildType::DownloadVideosOnStart
                                                                    : BuildType::GetVideosFromResources;
            },
            "where the level list comes from, instead of\nthe build's own: GetVideosFromResources (the\n"
            "packed clips) or DownloadVideosOnStart (the\nonline list of resources/config.json)")
        ->type_name("TYPE")
        ->check(OneOf({"GetVideosFromResources", "DownloadVideosOnStart"}));
    parser
        .add_option("--outbox", options.outbox,
                    "keep the attribution events waiting to be sent\nin FILE (default: the user's data folder)")
        ->type_name("FILE");
    parser.add_option("--audio-out", options.audioOut, "also write the mixed sound of the run to a\nWAV file")
        ->type_name("FILE.wav");
    // The range starts at 1, so the 0 that means "chosen per clip" comes from the default and
    // cannot be typed.
    parser
        .add_option("--decoder-threads", options.decoderThreads,
                    "decode video on N threads (default: one, more\nfor a clip too slow to decode on one)")
        ->type_name("N")
        ->check(WholeNumber(1, 64));
    // Only the path is stored; the file is read later by LoadInputScript, and bad data in it ends
    // the program with BadArguments.
    parser
        .add_option("--input-script", options.inputScript,
                    "play the timed input events of FILE (JSON) as\nif a player gave them")
        ->type_name("FILE");
    // The result of LevelModeFromName is used without a test, so each name in the OneOf list must
    // be one that it knows. Extend that function before adding a name here.
    parser
        .add_option_function<std::string>(
            "--mode", [&options](const std::string& name) { options.mode = *Scripts::Config::LevelModeFromName(name); },
            "the game mode: endless (default), hold-to-play\nor start-screen")
        ->type_name("MODE")
        ->check(OneOf({"endless", "hold-to-play", "start-screen"}));
    AddTestAdOptions(parser, options.ads);
}

std::unique_ptr<CLI::App> GameCommandLine(Options& options) {
    auto parser = NewCommandLine(ResourceLocation::GameProgram(),
                                 "Plays the levels of the game: each level is a video clip. Without a display,\n"
                                 "or with --headless, it runs on an off-screen canvas.");
    AddGameOptions(*parser, options);
    // Repeats values of ExitCodes.h as plain text, so a change to those codes has to be made here
    // as well.
    parser->footer(
        "Exit status: 0 on a clean quit, 1 when start-up fails, 2 when a frame fails,\n"
        "64 for a bad command line or input script.");
    return parser;
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    // The parser is a temporary that ends with this statement, so its references to `options` are
    // gone before the value is returned. The help or version text is dropped; a caller that wants
    // it printed uses ReadCommandLine.
    ParseCommandLine(*GameCommandLine(options), args);
    return options;
}

std::string UsageText() {
    // Nothing is parsed, but the declarations need an object to bind to.
    Options unused;
    return GameCommandLine(unused)->help();
}

}  // namespace App
