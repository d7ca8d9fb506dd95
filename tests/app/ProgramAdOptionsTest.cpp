/*
 * Checks how command-line text turns into options, and mostly does so in this process. Argument
 * lists go to ParseOptions, and the result is read back, applied on top of ad test settings, or
 * expected to be an std::invalid_argument with a one-line reason. The tests share no state, since
 * each parses its own lists. A single test starts the program as a child process, to show that the
 * parsed options also carry a whole run.
 */
#include "ProgramRun.h"
#include "app/Options.h"
#include "sdk/Mediation/TestSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ProgramOptions, TestAdOptionsReplaceOnlyTheSettingsTheyName) {
    const App::Options options =
        App::ParseOptions({"--ad-fill-chance", "0.25", "--ad-load-latency", "2", "--ad-load-failure-chance", "1",
                           "--ad-display-failure-chance", "0", "--ad-interstitial-time", "7.5", "--ad-rewarded-time",
                           "20", "--ad-reward-watch-time", "12", "--ad-closable-after", "0", "--ad-auto-close"});
    // Both values set here are the opposite of what the options ask for: a failure chance of 0.5
    // has to become 0 and autoClose has to turn true. An ApplyTo that skipped a zero or a plain
    // flag would be caught by this.
    Sdk::Mediation::TestSettings settings;
    settings.displayFailureChance = 0.5f;
    settings.autoClose = false;
    options.ads.ApplyTo(settings);
    EXPECT_FLOAT_EQ(settings.fillChance, 0.25f);
    EXPECT_FLOAT_EQ(settings.loadLatency, 2);
    EXPECT_FLOAT_EQ(settings.loadFailureChance, 1);
    EXPECT_FLOAT_EQ(settings.displayFailureChance, 0);
    EXPECT_FLOAT_EQ(settings.interstitialDisplayTime, 7.5f);
    EXPECT_FLOAT_EQ(settings.rewardedDisplayTime, 20);
    EXPECT_FLOAT_EQ(settings.rewardWatchTime, 12);
    EXPECT_FLOAT_EQ(settings.closableAfter, 0);
    EXPECT_TRUE(settings.autoClose);

    // The other half of the rule: options that were not given leave the settings alone. The copy
    // is taken after the two edits, so fillChance must stay 0.75, while initializeLatency is
    // compared with its default, whatever that is.
    Sdk::Mediation::TestSettings untouched;
    untouched.fillChance = 0.75f;
    untouched.autoClose = false;
    const Sdk::Mediation::TestSettings before = untouched;
    // Only the load latency is named, so it is the one field that may differ from the copy
    // afterwards.
    App::ParseOptions({"--ad-load-latency", "1"}).ads.ApplyTo(untouched);
    EXPECT_FLOAT_EQ(untouched.fillChance, before.fillChance);
    EXPECT_FLOAT_EQ(untouched.initializeLatency, before.initializeLatency);
    EXPECT_FALSE(untouched.autoClose);
    EXPECT_FLOAT_EQ(untouched.loadLatency, 1);
}

TEST(ProgramOptions, OfflineAndOutbox) {
    const App::Options options = App::ParseOptions({"--offline", "--outbox", "/tmp/outbox.jsonl"});
    EXPECT_TRUE(options.offline);
    EXPECT_EQ(options.outbox, "/tmp/outbox.jsonl");
    EXPECT_FALSE(App::ParseOptions({}).offline);
    EXPECT_TRUE(App::ParseOptions({}).outbox.empty());
}

struct BadValue {
    std::vector<std::string> args;
    std::string message;  // part of the one-line reason
};

// A row passes only if ParseOptions throws std::invalid_argument with the expected text in it. An
// exception of another type leaves the test and fails it.
TEST(ProgramOptions, BadTestAdValuesAreRefusedWithAOneLineReason) {
    // The rows cover values on both sides of the range, words, a unit suffix, an empty text, a
    // missing value and a value given to a plain flag. "nan" has a row because it compares false
    // with both 0 and 1, so a check for "below 0 or above 1" would let it pass.
    for (const BadValue& bad :
         std::vector<BadValue>{{{"--ad-fill-chance", "1.5"}, "--ad-fill-chance: needs a chance from 0 to 1, not '1.5'"},
                               {{"--ad-fill-chance", "-0.1"}, "from 0 to 1"},
                               {{"--ad-load-failure-chance", "half"}, "--ad-load-failure-chance: needs a chance"},
                               {{"--ad-display-failure-chance", "nan"}, "from 0 to 1"},
                               {{"--ad-load-latency", "-1"}, "--ad-load-latency: needs a number of seconds, not '-1'"},
                               {{"--ad-interstitial-time", "5s"}, "needs a number of seconds"},
                               {{"--ad-rewarded-time", "inf"}, "needs a number of seconds"},
                               {{"--ad-reward-watch-time", ""}, "needs a number of seconds"},
                               {{"--ad-closable-after"}, "--ad-closable-after: 1 required SECONDS missing"},
                               {{"--outbox"}, "--outbox: 1 required FILE missing"},
                               {{"--ad-auto-close", "yes"}, "unknown argument 'yes'"}}) {
        try {
            App::ParseOptions(bad.args);
            // ADD_FAILURE records the failure and goes on, so one accepted value does not hide the
            // rows after it.
            ADD_FAILURE() << "accepted: " << bad.args[0];
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(bad.message), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

// The list is kept by hand: an option added to the parser is checked against the usage text only
// once it is named here.
TEST(ProgramOptions, UsageNamesEveryNewOption) {
    const std::string usage = App::UsageText();
    for (const char* option :
         {"--offline", "--outbox", "--ad-fill-chance", "--ad-load-latency", "--ad-load-failure-chance",
          "--ad-display-failure-chance", "--ad-interstitial-time", "--ad-rewarded-time", "--ad-reward-watch-time",
          "--ad-closable-after", "--ad-auto-close"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// Outbox and preferences both lie in the temporary folder, so the run starts without preferences
// from elsewhere. Besides exit code 0 the log must hold no error, as a run could complain and
// still end normally.
TEST(ProgramAdOptions, TheProgramRunsWithThem) {
    TestSupport::TempFolder folder;
    const TestSupport::ProgramResult run = TestSupport::RunProgram(
        {"--headless", "--fast", "--quit-after", "1", "--offline", "--outbox", (folder / "outbox.jsonl").string(),
         "--ad-fill-chance", "0", "--ad-closable-after", "1", "--prefs", (folder / "prefs.json").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// Numbers in options: finite decimal numbers in range, for floats as for doubles.
TEST(ProgramOptions, NumbersAreFiniteDecimalsInRange) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    // The range rows test two limits: 1e400 is beyond a double's largest, about 1.8e308, while
    // 1e39 fits a double but not a float, which ends near 3.4e38. Checking only the double would
    // let the second one become infinity.
    const Case cases[] = {
        {{"--quit-after", "0x10"}, false},  // not read as hexadecimal
        {{"--quit-after", "1e3"}, true},
        {{"--quit-after", " 5"}, false},
        {{"--quit-after", "infinity"}, false},
        {{"--quit-after", "1e400"}, false},
        {{"--ad-interstitial-time", "1e39"}, false},  // beyond a float: not infinity
        {{"--ad-interstitial-time", "2.5"}, true},
        {{"--ad-fill-chance", "1e-50"}, true},  // below a float's smallest: 0
        {{"--ad-fill-chance", "0x1p-1"}, false},
        {{"--ad-fill-chance", ".5"}, true},
        {{"--screenshot-dir", "/tmp", "--screenshot-every", "1e-3"}, true},
    };
    for (const Case& c : cases) {
        // Stays true unless std::invalid_argument arrives, so accepted means that ParseOptions
        // returned normally.
        bool accepted = true;
        try {
            App::ParseOptions(c.args);
        } catch (const std::invalid_argument&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.args[0] << " " << c.args.back();
    }
    // Being accepted is not enough, the value has to be right too. 1e-50 must give exactly 0,
    // hence the exact comparison there.
    EXPECT_DOUBLE_EQ(*App::ParseOptions({"--quit-after", "1e3"}).quitAfter, 1000.0);
    EXPECT_EQ(*App::ParseOptions({"--ad-fill-chance", "1e-50"}).ads.fillChance, 0.0f);
    EXPECT_FLOAT_EQ(*App::ParseOptions({"--ad-interstitial-time", "2.5"}).ads.interstitialDisplayTime, 2.5f);
}

}  // namespace
