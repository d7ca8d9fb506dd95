/*
 * Turns the argument list into an Options value in one left-to-right pass, and holds the version
 * and usage texts. Small parsers check each kind of value and throw std::invalid_argument with the
 * option's name and the rejected text, so the first bad argument ends the parse. Rules that link
 * two options wait until the pass is over, which keeps them independent of argument order. The ad
 * options stay optional values, and ApplyTo later lays the given ones over existing test settings.
 */
#include "app/Options.h"

#include "sdk/Mediation/TestSettings.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <stdexcept>
#include <vector>

namespace App {
namespace {

// The whole of `text` as a finite decimal number that T holds, or nothing: digits with an
// optional sign, point and exponent. Hexadecimal, "inf", "nan" and blanks are no numbers
// here; a value too small for T is its nearest (0), one too large is refused.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    // The pattern must match the whole text, because strtod alone would skip leading blanks, stop
    // quietly at trailing letters and accept hexadecimal, inf and nan. It is static so that the
    // regex is built once per T.
    static const std::regex decimal(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
    if (!std::regex_match(text, decimal)) return std::nullopt;
    const double value = std::strtod(text.c_str(), nullptr);
    // The range is checked in double before the cast, since converting an out-of-range double to T
    // is undefined. For float, 1e39 is finite here but above the maximum of about 3.4e38, so it is
    // refused; 1e400 already overflows to infinity in strtod.
    if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(value);
}

// Zero passes, so an option that needs a positive time must check for that itself, as
// --screenshot-every does.
template <typename T>
T ParseSeconds(const std::string& option, const std::string& text) {
    const auto value = ParseNumber<T>(text);
    if (!value || *value < 0)
        throw std::invalid_argument(fmt::format("{} needs a number of seconds, not '{}'", option, text));
    return *value;
}

int ParseThreads(const std::string& option, const std::string& text) {
    // Read as a double so that a fraction is seen and refused rather than cut off: 2.5 differs
    // from its cast 2 and fails, while 4.0 and 1e1 pass as 4 and 10. The range tests come first,
    // so the cast to int cannot overflow.
    const auto value = ParseNumber<double>(text);
    if (!value || *value < 1 || *value > 64 || *value != static_cast<int>(*value))
        throw std::invalid_argument(fmt::format("{} needs a whole number from 1 to 64, not '{}'", option, text));
    return static_cast<int>(*value);
}

// Both ends are in range, and a percentage such as 50 is refused rather than scaled.
float ParseChance(const std::string& option, const std::string& text) {
    const auto value = ParseNumber<float>(text);
    if (!value || *value < 0 || *value > 1)
        throw std::invalid_argument(fmt::format("{} needs a chance from 0 to 1, not '{}'", option, text));
    return *value;
}

// Names must match exactly, including case. A new build type needs a branch here and a mention in
// the error text and in UsageText.
Scripts::Config::BuildType ParseBuildType(const std::string& option, const std::string& text) {
    if (text == "GetVideosFromResources") return Scripts::Config::BuildType::GetVideosFromResources;
    if (text == "DownloadVideosOnStart") return Scripts::Config::BuildType::DownloadVideosOnStart;
    throw std::invalid_argument(
        fmt::format("{} needs GetVideosFromResources or DownloadVideosOnStart, not '{}'", option, text));
}

// The test settings each --ad-... option replaces; true when `arg` was one.
bool ParseAdOption(const std::string& arg, const std::function<const std::string&()>& value, AdTestOptions& ads) {
    // Deferred so that the value is taken from the argument list only in a branch that matched.
    // Reading it earlier would swallow the argument after --ad-auto-close, which takes none.
    const auto seconds = [&] { return ParseSeconds<float>(arg, value()); };
    if (arg == "--ad-fill-chance") ads.fillChance = ParseChance(arg, value());
    else if (arg == "--ad-load-latency") ads.loadLatency = seconds();
    else if (arg == "--ad-load-failure-chance") ads.loadFailureChance = ParseChance(arg, value());
    else if (arg == "--ad-display-failure-chance") ads.displayFailureChance = ParseChance(arg, value());
    else if (arg == "--ad-interstitial-time") ads.interstitialDisplayTime = seconds();
    else if (arg == "--ad-rewarded-time") ads.rewardedDisplayTime = seconds();
    else if (arg == "--ad-reward-watch-time") ads.rewardWatchTime = seconds();
    else if (arg == "--ad-closable-after") ads.closableAfter = seconds();
    else if (arg == "--ad-auto-close") ads.autoClose = true;
    else return false;
    return true;
}

// Splits at commas and keeps empty pieces, so 0,,10,20 has four parts but fails on the second, and
// a trailing comma after four numbers makes a fifth part and fails on the count. 0,34,390,776
// gives x 0, y 34, width 390 and height 776.
std::array<float, 4> ParseArea(const std::string& option, const std::string& text) {
    const auto fail = [&] {
        return std::invalid_argument(fmt::format("{} needs x,y,width,height in pixels, not '{}'", option, text));
    };
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // For the last piece comma is npos; npos minus start is still at least the length that is
        // left, and substr stops at the end of the text.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 4) throw fail();
    std::array<float, 4> area{};
    for (size_t i = 0; i < 4; ++i) {
        const auto value = ParseNumber<float>(parts[i]);
        if (!value || *value < 0) throw fail();
        area[i] = *value;
    }
    // x and y may be 0, but an area without width or height is refused.
    if (area[2] <= 0 || area[3] <= 0) throw fail();
    return area;
}

}  // namespace

// An absent option leaves the setting as the caller passed it. This is why the fields are
// optionals and not plain values: a given 0 must differ from no option at all.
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

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    // Tells a given --screenshot-every from the default of 1, which the value alone cannot show.
    bool everyGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i on to the value, so that the loop then continues with the argument after it. arg
        // stays bound to the option's name and can still be used in messages after the step. The
        // value is taken as it stands, even with a leading dash.
        const std::function<const std::string&()> value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(fmt::format("{} needs a value", arg));
            return args[++i];
        };
        if (arg == "--headless") options.headless = true;
        else if (arg == "--fast") options.fast = true;
        else if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--version") options.version = true;
        else if (arg == "--resources") options.resources = value();
        else if (arg == "--prefs") options.prefs = value();
        else if (arg == "--quit-after") options.quitAfter = ParseSeconds<double>(arg, value());
        else if (arg == "--screenshot-dir") options.screenshotDir = value();
        else if (arg == "--screenshot-every") {
            options.screenshotEvery = ParseSeconds<double>(arg, value());
            if (options.screenshotEvery <= 0) throw std::invalid_argument("--screenshot-every needs more than 0 seconds");
            everyGiven = true;
        }
        else if (arg == "--safe-area") options.safeArea = ParseArea(arg, value());
        else if (arg == "--offline") options.offline = true;
        else if (arg == "--build-type") options.buildType = ParseBuildType(arg, value());
        else if (arg == "--outbox") options.outbox = value();
        else if (arg == "--audio-out") options.audioOut = value();
        else if (arg == "--decoder-threads") options.decoderThreads = ParseThreads(arg, value());
        else if (arg == "--input-script") options.inputScript = value();
        else if (arg == "--mode") {
            // value() has moved i on, so args[i] in the message below is the rejected name, not
            // the option.
            const auto mode = Scripts::Config::LevelModeFromName(value());
            if (!mode)
                throw std::invalid_argument(
                    fmt::format("--mode needs endless, hold-to-play or start-screen, not '{}'", args[i]));
            options.mode = *mode;
        }
        else if (!ParseAdOption(arg, value, options.ads))
            throw std::invalid_argument(fmt::format("unknown option '{}' (see --help)", arg));
    }
    if (everyGiven && options.screenshotDir.empty())
        throw std::invalid_argument("--screenshot-every needs --screenshot-dir");
    // Later code can test headless alone when it chooses between a window and the off-screen
    // canvas, or between sound outputs.
    if (options.fast) options.headless = true;
    return options;
}

std::string VersionText() { return std::string("video-levels ") + VL_VERSION; }

// Written by hand and not derived from the parser, so a new option or a changed default has to be
// entered in both places.
std::string UsageText() {
    return "Usage: video-levels [options]\n"
           "  --headless            run without a window (the default when there is no display)\n"
           "  --fast                headless, fixed-length frames as fast as the machine allows\n"
           "  --resources DIR       the game's resource folder (default: the one built or installed)\n"
           "  --prefs FILE          keep progress and settings in FILE (default: the user's data folder)\n"
           "  --quit-after SECONDS  quit cleanly after that many seconds since start (unscaled time)\n"
           "  --screenshot-dir DIR  write a PNG of the picture into DIR every --screenshot-every seconds\n"
           "  --screenshot-every SECONDS  time between screenshots (default 1)\n"
           "  --safe-area X,Y,W,H   the display's safe area in pixels from its bottom-left corner\n"
           "                        (default: the whole window)\n"
           "  --offline             behave as if the device had no network\n"
           "  --build-type TYPE     where the level list comes from, instead of the build's own:\n"
           "                        GetVideosFromResources (the packed clips) or DownloadVideosOnStart\n"
           "                        (the online list of resources/config.json)\n"
           "  --outbox FILE         keep the attribution events waiting to be sent in FILE\n"
           "                        (default: the user's data folder)\n"
           "  --audio-out FILE.wav  also write the mixed sound of the run to a WAV file\n"
           "  --decoder-threads N   decode video on N threads (default: one, more for a clip\n"
           "                        too slow to decode on one)\n"
           "  --input-script FILE   play the timed input events of FILE (JSON) as if a player gave them\n"
           "  --mode MODE           the game mode: endless (default), hold-to-play or start-screen\n"
           "  --version             show the program's version\n"
           "  --help                show this text\n"
           "Test ads (replacing resources/Sdk/mediation_test.json; chances 0 to 1, times in seconds):\n"
           "  --ad-fill-chance P              share of ad loads that get an ad\n"
           "  --ad-load-latency SECONDS       time an ad load takes\n"
           "  --ad-load-failure-chance P      share of ad loads that fail with an error\n"
           "  --ad-display-failure-chance P   share of shows that fail instead of displaying\n"
           "  --ad-interstitial-time SECONDS  how long a test interstitial stays up\n"
           "  --ad-rewarded-time SECONDS      how long a test rewarded ad stays up\n"
           "  --ad-reward-watch-time SECONDS  how long a rewarded ad must be watched for its reward\n"
           "  --ad-closable-after SECONDS     when the close button of a test ad becomes live\n"
           "  --ad-auto-close                 test ads close by themselves in a window too\n"
           "                                  (headless they always do)\n";
}

}  // namespace App
