/*
 * Checks the project settings: reading them from JSON, building keys from ids, adding entries, and
 * the shared instance behind ProjectSettings::I(). The first tests parse text in memory, while the
 * fixture tests write project_settings.json into the engine's resources and load it through I().
 * The game must name the source before the first I(), which then loads, runs Init and keeps the
 * result. Forget drops both the instance and the source, so the source has to be named again
 * before another load.
 */
#include "engine/core/Errors.h"
#include "game/Quenby/ToolKit/KeyContainersExtensions.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"
#include "game/Quenby/ToolKit/SettingsKey.h"
#include "game/Scripts/ProjectSettingsSource.h"
#include "game/Scripts/Utilities/Extensions/KeyContainersExtensions.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Quenby::ToolKit {
namespace {

// Reading and Init are separate steps, and the fallback texts can be looked up after Init. The
// name given to FromText is no path to open: it stands at the front of error messages.
std::shared_ptr<ProjectSettings> Parse(const std::string& text) {
    auto settings = ProjectSettings::FromText(text, "project_settings.json");
    settings->Init();
    return settings;
}

TEST(ProjectSettingsTest, LookupsAddThePrefixToTheEntryOfTheId) {
    auto settings = Parse(R"({
        "interstitialKeys": [{"id": 0, "key": "a"}, {"id": 1, "key": "b"}],
        "rewardedKeys": [{"id": 3, "key": "three"}, {"id": 7, "key": "seven"}],
        "eventTokenKeys": [{"id": 0, "key": "level_started", "token": "tok0"}, {"id": 5, "key": "done", "token": "tok5"}],
        "eventParamKeys": [{"id": 2, "key": "level"}],
        "softCurrencyKeys": [{"id": 0, "key": "coins"}]
    })");
    // A key is the prefix of its list plus the entry's key. The matching token is the bare key,
    // because these entries have no token of their own.
    EXPECT_EQ(settings->GetInterstitialKey(1), "ad_interstitial_b");
    EXPECT_EQ(settings->GetInterstitialToken(1), "b");
    EXPECT_EQ(settings->GetRewardedKey(7), "ad_rewarded_seven");
    // The ids are 3 and 7, so 0 matches nothing and the first entry in the list answers. A wrong
    // id is therefore not reported.
    EXPECT_EQ(settings->GetRewardedKey(0), "ad_rewarded_three") << "an id no entry has gives the first entry";
    EXPECT_EQ(settings->GetRewardedToken(0), "three");
    // Event entries have both texts: the key is built from "done", while the token is the entry's
    // own "tok5" without a prefix.
    EXPECT_EQ(settings->GetEventTokenKey(5), "event_token_done");
    EXPECT_EQ(settings->GetEventToken(5), "tok5");
    EXPECT_EQ(settings->GetEventParamKey(2), "event_param_level");
    EXPECT_EQ(settings->GetEventParamToken(2), "level");
    EXPECT_EQ(settings->GetSoftCurrencyKey(0), "soft_coins");
    EXPECT_EQ(settings->GetSoftCurrencyToken(9), "coins");
}

TEST(ProjectSettingsTest, FirstEntryOfADuplicatedIdWins) {
    // Entries are searched in list order by id. The leading entry with id 4 would answer just for
    // an id that none has, so "x" here would mean that the match failed.
    auto settings = Parse(
        R"({"interstitialKeys": [{"id": 4, "key": "x"}, {"id": 1, "key": "first"}, {"id": 1, "key": "second"}]})");
    EXPECT_EQ(settings->GetInterstitialKey(1), "ad_interstitial_first");
}

TEST(ProjectSettingsTest, EmptyListsGiveUnknown) {
    // Nothing is parsed and Init is not run, so the prefixes come from the built-in defaults. With
    // no first entry to fall back on, "unknown" stands in for the key, and the prefix is still
    // added where a key is asked for.
    ProjectSettings settings;
    EXPECT_EQ(settings.GetEventToken(0), "unknown");
    EXPECT_EQ(settings.GetEventTokenKey(0), "event_token_unknown");
    EXPECT_EQ(settings.GetInterstitialKey(3), "ad_interstitial_unknown");
    EXPECT_EQ(settings.GetRewardedToken(0), "unknown");
    EXPECT_EQ(settings.GetEventParamKey(0), "event_param_unknown");
    EXPECT_EQ(settings.GetSoftCurrencyKey(0), "soft_unknown");
}

TEST(ProjectSettingsTest, OtherReads) {
    auto settings = Parse(R"({"localizationFallback": [{"key": "play", "fallbackValue": "PLAY"}]})");
    EXPECT_EQ(settings->GetLevelKey(12), "Level 12");
    // The number is appended as it is, with no check of its range.
    EXPECT_EQ(settings->GetLevelKey(-3), "Level -3");
    EXPECT_EQ(settings->GetFirstTutorialKey(), "Tutorial");
    EXPECT_EQ(settings->GetFallbackLocalizationString("play"), "PLAY");
    // A text without a fallback gives back its own key.
    EXPECT_EQ(settings->GetFallbackLocalizationString("quit"), "quit");
}

TEST(ProjectSettingsTest, TextsMayBeAuthoredInTheAsset) {
    // An authored prefix replaces the built-in one, and those left out keep their defaults. The
    // blank in "Stage 2" is added by the lookup, since the authored text has none.
    auto settings = Parse(R"({"levelKey": "Stage", "rewardedPrefix": "rw_", "rewardedKeys": [{"id": 0, "key": "x"}]})");
    EXPECT_EQ(settings->GetLevelKey(2), "Stage 2");
    EXPECT_EQ(settings->GetRewardedKey(0), "rw_x");
    EXPECT_EQ(settings->GetInterstitialKey(0), "ad_interstitial_unknown");
}

TEST(ProjectSettingsTest, RepeatedFallbackKeyKeepsTheFirstWithAWarning) {
    // The capture has to exist before Parse, because the warning is logged while the settings are
    // being set up.
    Engine::LogCapture log;
    auto settings = Parse(R"({"localizationFallback": [{"key": "play", "fallbackValue": "PLAY"},
                                                       {"key": "play", "fallbackValue": "GO"}]})");
    EXPECT_EQ(settings->GetFallbackLocalizationString("play"), "PLAY");
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("'play' given twice"));
}

TEST(ProjectSettingsTest, SdkSettingsAreRead) {
    auto settings = Parse(R"({
        "AppName": "Name",
        "AttributionSettings": {"AppToken": "tok", "AttributionEnvironment": 1, "AttributionLogLevel": 7},
        "MediationSettings": {"SDKKey": "key", "AndroidInterstitialId": "ai", "AndroidBannerId": "ab",
                              "AndroidRewardedId": "ar", "IOSInterstitialId": "ii"}
    })");
    EXPECT_EQ(settings->AppName, "Name");
    EXPECT_EQ(settings->AttributionSettings.AppToken, "tok");
    EXPECT_EQ(settings->AttributionSettings.AttributionEnvironment, 1);  // production
    EXPECT_EQ(settings->AttributionSettings.AttributionLogLevel, 7);     // suppress
    EXPECT_EQ(settings->MediationSettings.SDKKey, "key");
    // These calls choose between the platforms' ids and give the Android ones here; the iOS id is
    // set too, but is read through its own field.
    EXPECT_EQ(settings->MediationSettings.InterstitialId(), "ai");
    EXPECT_EQ(settings->MediationSettings.BannerId(), "ab");
    EXPECT_EQ(settings->MediationSettings.RewardedId(), "ar");
    EXPECT_EQ(settings->MediationSettings.IOSInterstitialId, "ii");

    // Settings that were never read already hold values within the ranges that the reader accepts.
    ProjectSettings defaults;
    EXPECT_EQ(defaults.AttributionSettings.AttributionEnvironment, 0);  // sandbox
    EXPECT_EQ(defaults.AttributionSettings.AttributionLogLevel, 3);     // info
}

TEST(ProjectSettingsTest, MalformedFieldsAreNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A message gives the file, then the path of the bad value through the JSON, then what was
    // wrong. In /rewardedKeys/0/id the 0 is the entry's index in the list, not its id. Both ends
    // of a range are checked by the rows: 2 lies above 0 to 1, and 0 lies below 1 to 7.
    for (const Case& c : {
             Case{"[]", "project_settings.json: /: expected an object of settings, not []"},
             Case{R"({"AppName": 3})", "project_settings.json: /AppName: expected a text, not 3"},
             Case{R"({"AttributionSettings": {"AttributionEnvironment": 2}})",
                  "/AttributionSettings/AttributionEnvironment: 2 is outside 0 to 1"},
             Case{R"({"AttributionSettings": {"AttributionLogLevel": 0}})",
                  "/AttributionSettings/AttributionLogLevel: 0 is outside 1 to 7"},
             Case{R"({"MediationSettings": []})", "/MediationSettings: expected an object, not []"},
             Case{R"({"rewardedKeys": {}})", "/rewardedKeys: expected a list, not {}"},
             Case{R"({"rewardedKeys": [{"id": "0"}]})", "/rewardedKeys/0/id: expected a whole number, not \"0\""},
             // Stored unsigned beyond 64-bit signed: never taken as -1.
             Case{R"({"rewardedKeys": [{"id": 18446744073709551615}]})",
                  "/rewardedKeys/0/id: 18446744073709551615 is out of range"},
             Case{R"({"eventTokenKeys": [{"id": 0}, 5]})", "/eventTokenKeys/1: expected an object, not 5"},
             Case{R"({"localizationFallback": [{"key": null}]})",
                  "/localizationFallback/0/key: expected a text, not null"},
         }) {
        try {
            // Init is not called, so a malformed field must already fail while the text is read.
            ProjectSettings::FromText(c.text, "project_settings.json");
            // ADD_FAILURE notes the failure and goes on, so the remaining rows still run; FAIL
            // would leave the test here.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Engine::Error& e) {
            // A part of the message is enough, since most rows leave out the file name.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ProjectSettingsTest, AddedEntriesTakeTheLowestFreeId) {
    ProjectSettings settings;
    settings.AddInterstitialKey();
    EXPECT_EQ(settings.GetInterstitialKeys().back().id, 0);
    // The getter gives the list itself, so it can be replaced here. With 0, 1 and 3 taken the new
    // id is 2: the list's size would give 3, which is in use, and one past the highest would give
    // 4. The entry still goes to the end, not between 1 and 3.
    settings.GetInterstitialKeys() = {{0, "a"}, {1, "b"}, {3, "c"}};
    settings.AddInterstitialKey();
    EXPECT_EQ(settings.GetInterstitialKeys().back().id, 2);
    EXPECT_EQ(settings.GetInterstitialKeys().back().key, "");

    settings.AddEventTokenKey();
    settings.AddEventTokenKey();
    // Each call sees the entry added before it, so the ids are 0 and then 1. The lists number
    // their entries separately.
    EXPECT_EQ(settings.GetEventTokenKeys().back().id, 1);
    EXPECT_EQ(settings.GetEventTokenKeys().back().token, "");
    settings.AddRewardedKey();
    settings.AddEventParamKey();
    settings.AddSoftCurrencyKey();
    EXPECT_EQ(settings.GetRewardedKeys().size(), 1u);
    EXPECT_EQ(settings.GetEventParamKeys().size(), 1u);
    EXPECT_EQ(settings.GetSoftCurrencyKeys().size(), 1u);
}

TEST(ProjectSettingsTest, SetupReplacesSettingsAndLists) {
    ProjectSettings settings;
    Quenby::AttributionSettings attribution;
    attribution.AppToken = "new";
    // Event entries are written as id, key and token; parameter entries have just an id and a key.
    settings.SetupAttributionSettings(attribution, {{0, "started", "t0"}}, {{0, "level"}});
    EXPECT_EQ(settings.AttributionSettings.AppToken, "new");
    EXPECT_EQ(settings.GetEventToken(0), "t0");
    EXPECT_EQ(settings.GetEventParamKey(0), "event_param_level");

    MediationSettings mediation;
    mediation.SDKKey = "k";
    // The rewarded list comes before the interstitial one. Both are written in the same form, so
    // swapped arguments would compile, and the different letters are what reveals a mix-up.
    settings.SetupMediationSettings(mediation, {{0, "r"}}, {{0, "i"}});
    EXPECT_EQ(settings.MediationSettings.SDKKey, "k");
    EXPECT_EQ(settings.GetRewardedKey(0), "ad_rewarded_r");
    EXPECT_EQ(settings.GetInterstitialKey(0), "ad_interstitial_i");
}

TEST(KeyContainersExtensionsTest, IdsAreTheIndexes) {
    auto keys = KeyContainersExtensions::ToKeyContainerList({"first", "second"});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].id, 0);
    EXPECT_EQ(keys[0].key, "first");
    EXPECT_EQ(keys[1].id, 1);
    EXPECT_EQ(keys[1].key, "second");

    // The pairs are given out of alphabetical order to show that the input order is kept: "a"
    // stays second and gets id 1.
    auto tokens = KeyContainersExtensions::ToKeyTokenContainerList({{"b", "tb"}, {"a", "ta"}});
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1].id, 1);
    EXPECT_EQ(tokens[1].key, "a");
    EXPECT_EQ(tokens[1].token, "ta");

    // The game has a helper of the same name in its own namespace, hence the full name. Its
    // entries give their id through GetID().
    auto gameTokens = Scripts::Utilities::Extensions::KeyContainersExtensions::ToKeyTokenContainerList({{"x", "tx"}});
    ASSERT_EQ(gameTokens.size(), 1u);
    EXPECT_EQ(gameTokens[0].GetID(), 0);
    EXPECT_EQ(gameTokens[0].token, "tx");
}

// The asset read from the engine's resources, as the start-up tells the toolkit to.
class ProjectSettingsAssetTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The base SetUp comes first, because the source is taken from the running engine's
        // resources. Nothing is loaded yet, so a test can still write its asset afterwards.
        Scripts::LoadProjectSettingsFrom(Runtime().GetResources());
    }
    void TearDown() override {
        // The settings are static and would carry over into the next test. They are dropped before
        // the base class takes down the engine whose resources they were told to use.
        ProjectSettings::Forget();
        EngineFixture::TearDown();
    }
};

TEST_F(ProjectSettingsAssetTest, WithoutASourceItFailsSayingSoAndForgetDropsTheLoadedAsset) {
    WriteResource("project_settings.json", R"({"AppName": "Loaded"})");
    EXPECT_EQ(ProjectSettings::I().AppName, "Loaded");
    // The asset is still in the resources, so the failure below comes from the forgotten source
    // and not from a missing file.
    ProjectSettings::Forget();
    try {
        ProjectSettings::I();
        FAIL() << "no error";
    } catch (const Engine::Error& e) {
        EXPECT_STREQ(e.what(), "cannot load project settings: the game has not said where they are");
    }
}

TEST_F(ProjectSettingsAssetTest, LoadedOnceFromTheResourcesAndTypedIdsConvertThroughIt) {
    WriteResource("project_settings.json", R"({
        "interstitialKeys": [{"id": 0, "key": "inter"}], "rewardedKeys": [{"id": 0, "key": "rew"}],
        "eventTokenKeys": [{"id": 1, "key": "level_started", "token": "t"}], "eventParamKeys": [{"id": 0, "key": "level"}],
        "localizationFallback": [{"key": "a", "fallbackValue": "A"}]})");
    ProjectSettings& settings = ProjectSettings::I();
    // The same address twice means that the second call did not load again.
    EXPECT_EQ(&ProjectSettings::I(), &settings);
    EXPECT_EQ(settings.GetFallbackLocalizationString("a"), "A") << "Init ran";
    // The typed ids ask ProjectSettings::I() for their text, so converting one needs a named
    // source. An event id becomes its prefixed key, not its token "t".
    EXPECT_EQ(std::string(InterstitialKey{0}), "ad_interstitial_inter");
    EXPECT_EQ(std::string(RewardedKey{0}), "ad_rewarded_rew");
    EXPECT_EQ(std::string(EventToken{1}), "event_token_level_started");
    EXPECT_EQ(std::string(EventParam{0}), "event_param_level");
}

TEST_F(ProjectSettingsAssetTest, ANewRuntimeLoadsItsOwnAsset) {
    WriteResource("project_settings.json", R"({"AppName": "First"})");
    EXPECT_EQ(ProjectSettings::I().AppName, "First");
    // Rewriting the file has no effect on settings that are already loaded.
    WriteResource("project_settings.json", R"({"AppName": "Second"})");
    EXPECT_EQ(ProjectSettings::I().AppName, "First") << "cached";
    // Forget alone would leave I() without a source. After the restart the new runtime's resources
    // have to be named before the next read.
    ProjectSettings::Forget();
    RestartEngine();
    Scripts::LoadProjectSettingsFrom(Runtime().GetResources());
    EXPECT_EQ(ProjectSettings::I().AppName, "Second");
}

TEST_F(ProjectSettingsAssetTest, MissingOrMalformedAssetFailsWithOneLineNamingTheFile) {
    try {
        // A failed load leaves no instance behind, so each later I() in this test tries again with
        // the asset then present.
        ProjectSettings::I();
        FAIL() << "no error";
    } catch (const Engine::Error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("cannot load project settings: "), std::string::npos) << message;
        EXPECT_NE(message.find("project_settings.json not found"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
    // The text is 13 characters long and ends where a value should begin, so the error is placed
    // one past it, at column 14.
    WriteResource("project_settings.json", "{ \"AppName\": ");
    try {
        ProjectSettings::I();
        FAIL() << "no error";
    } catch (const Engine::Error& e) {
        EXPECT_NE(std::string(e.what()).find("project_settings.json: line 1, column 14: not valid JSON"),
                  std::string::npos)
            << "the place: " << e.what();
    }
    WriteResource("project_settings.json", "{ \"AppName\": \"x\", \"Scale\": 1e400 }");
    // The resources have already read this file once in this test, so their cache is cleared for
    // the new text to be seen.
    Runtime().GetResources().ClearCache();
    try {
        ProjectSettings::I();
        FAIL() << "no error";
    } catch (const Engine::Error& e) {
        // 1e400 is beyond the range of a double, whose largest value is about 1.8e308. It fails in
        // the JSON parser itself and still arrives as an Engine::Error.
        EXPECT_NE(std::string(e.what()).find("number overflow parsing '1e400'"), std::string::npos) << e.what();
    }
}

// Runs against the real resources folder, whose path the build supplies as a macro, and keeps the
// inherited naming of the source and the final Forget.
class ShippedProjectSettingsTest : public ProjectSettingsAssetTest {
    std::filesystem::path ResourcesRoot() override { return VL_RESOURCES_DIR; }
};

TEST_F(ShippedProjectSettingsTest, ShippedAssetHasEverythingTheGameNames) {
    ProjectSettings& settings = ProjectSettings::I();
    EXPECT_FALSE(settings.AppName.empty());
    EXPECT_FALSE(settings.AttributionSettings.AppToken.empty());
    EXPECT_FALSE(settings.MediationSettings.SDKKey.empty());
    EXPECT_FALSE(settings.MediationSettings.InterstitialId().empty());
    EXPECT_FALSE(settings.MediationSettings.RewardedId().empty());
    EXPECT_FALSE(settings.MediationSettings.BannerId().empty());
    // "unknown" would mean an empty list. Its absence does not prove that an entry has id 0, since
    // an unmatched id gives the first entry.
    EXPECT_EQ(settings.GetInterstitialKey(0).find("unknown"), std::string::npos);
    EXPECT_EQ(settings.GetRewardedKey(0).find("unknown"), std::string::npos);
    EXPECT_EQ(settings.GetEventTokenKey(0), "event_token_level_started");
    // Exact texts pin ids to their events. If no entry had id 1, the first entry would answer and
    // this text would differ.
    EXPECT_EQ(settings.GetEventTokenKey(1), "event_token_level_completed");
    EXPECT_EQ(settings.GetEventParamKey(0), "event_param_level");
}

}  // namespace
}  // namespace Quenby::ToolKit
