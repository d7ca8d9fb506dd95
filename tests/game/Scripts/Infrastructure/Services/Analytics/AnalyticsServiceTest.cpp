/*
 * Runs the analytics service against temporary data folders and checks what ends up in the
 * attribution outbox file and in the log. The installer tests bind the instantiator before the
 * analytics installer, fetch the service from the container, call it and then read the outbox back
 * from disk. A separate test drives the plugin base class through a small recording back end,
 * without any engine fixture. The last group writes its own settings and template, to show how
 * missing name lists and a badly typed field are handled.
 */
#include "game//Scripts/Infrastructure/Initialization/Installers/AnalyticsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Services/Analytics/AnalyticsService.h"
#include "game/Scripts/ProcessState.h"
#include "game/Scripts/ProjectSettingsSource.h"
#include "sdk/Attribution/Attribution.h"
#include "sdk/Attribution/Outbox.h"
#include "support/GameStart.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace Scripts::Infrastructure::Services::Analytics {
namespace {

using Initialization::Installers::AnalyticsInstaller;
using Initialization::Installers::InstantiatorInstaller;
using Params = std::vector<std::pair<std::string, std::string>>;

// The outbox sits in a "video-levels" folder below the data home, so a data home of /tmp/x gives
// /tmp/x/video-levels/attribution_outbox.jsonl.
std::filesystem::path OutboxIn(const std::filesystem::path& dataHome) {
    return dataHome / "video-levels" / "attribution_outbox.jsonl";
}

// The service as the bootstrap installs it, on the packed resources, with the user's
// data folder in a temporary folder.
class AnalyticsServiceTest : public TestSupport::GameFixture {
protected:
    // Can be called again after Restart(): it makes a new "Infrastructure" object and overwrites
    // _root, so no test may keep using the earlier root.
    ServiceHandle<IAnalyticsService> Install() {
        InstantiatorInstaller().InstallBindings();
        _root = World().CreateObject("Infrastructure");
        AnalyticsInstaller(_root).InstallBindings();
        return DiContainer::Get<IAnalyticsService>();
    }
    // Parses the file afresh on each call, so a test sees what was really written to disk and must
    // call this again after each further event.
    std::vector<Sdk::Attribution::OutboxRecord> Outbox() const {
        return Sdk::Attribution::Outbox::ReadFile(OutboxIn(TempDir()));
    }

    // Set up as a member initializer, after the base class that supplies TempDir() and before any
    // test body, so the variable already points at the temporary folder when Install() runs.
    TestSupport::ScopedEnv _dataHome{"XDG_DATA_HOME", TempDir().c_str()};
    Engine::SceneObject* _root = nullptr;
};

TEST_F(AnalyticsServiceTest, LevelStartedTracksOneEventWithTheLevelAsItsOneParameterThatSurvivesARestart) {
    auto analytics = Install();
    EXPECT_NE(_root->Find("AnalyticsService"), nullptr);
    Log().Clear();
    analytics->LevelStarted(7);

    EXPECT_EQ(Log().Count("LEVEL STARTED"), 1);
    auto records = Outbox();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].eventToken, "event_token_level_started");
    EXPECT_EQ(records[0].callbackId, "event_token_level_started");
    EXPECT_EQ(records[0].callbackParameters, (Params{{"event_param_level", "7"}}));

    // The record has to outlive the restart on disk. The new service then reports it as one
    // pending event, and the next event is appended after it as records[1].
    Restart();
    EXPECT_EQ(Outbox().size(), 1u);
    analytics = Install();
    EXPECT_EQ(Sdk::Attribution::Attribution::PendingEvents(), 1);
    analytics->LevelCompleted(7);
    records = Outbox();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].eventToken, "event_token_level_completed");
    EXPECT_EQ(records[1].callbackParameters, (Params{{"event_param_level", "7"}}));
    EXPECT_EQ(Log().Count("LEVEL COMPLETED"), 1);
}

TEST_F(AnalyticsServiceTest, AdEventsSendNothing) {
    auto analytics = Install();
    analytics->AdShown("ad_interstitial_during_video");
    analytics->AdFailed("ad_interstitial_during_video");
    EXPECT_TRUE(Outbox().empty());
    EXPECT_EQ(Sdk::Attribution::Attribution::PendingEvents(), 0);
}

TEST_F(AnalyticsServiceTest, TheAppTokenStaysOutOfTheLog) {
    Install()->LevelStarted(1);
    const std::string token = Quenby::ToolKit::ProjectSettings::I().AttributionSettings.AppToken;
    // An empty token would be found at position 0 of every line and fail the search below for the
    // wrong reason.
    ASSERT_FALSE(token.empty());
    // Proves that the attribution start-up did write to the log, so the search that follows is not
    // passing on an empty one.
    EXPECT_TRUE(Log().Contains("[Attribution] started"));
    for (const std::string& line : Log().Texts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

// A back end that records what it is asked to track.
class RecordingAnalytics : public PluginAnalyticsBase<std::string> {
public:
    bool IsReady() const override { return true; }
    std::vector<std::pair<std::string, Parameters>> tracked;

protected:
    std::string AnalyticsName() const override { return "TEST"; }
    // Keeps calls in arrival order, so a test can address them by index.
    void TrackEventInternal(const std::string& place, const Parameters& data) override {
        tracked.emplace_back(place, data);
    }
};

TEST(PluginAnalyticsBaseTest, DebugLineListsTheParametersInTheirOrder) {
    Engine::LogCapture log;
    RecordingAnalytics analytics;
    analytics.TrackEvent("quiet", Params{{"a", "1"}});
    EXPECT_TRUE(log.Lines().empty()) << "debug logging is off by default";

    // Debug output affects the log alone: the "quiet" event left no line but was still tracked.
    // That is why two lines are expected below against three tracked events, with "bare" at index
    // 2.
    analytics.SetDebugActive(true);
    // The keys are given as b, then a, so a line sorted by key would not match the expected text.
    analytics.TrackEvent("level", Params{{"b", "2"}, {"a", "1"}});
    analytics.TrackEvent("bare", std::nullopt);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "[TEST] Log: Event: level - b: 2 - a: 1");
    EXPECT_EQ(log.Lines()[1].text, "[TEST] Log: Event: bare");
    ASSERT_EQ(analytics.tracked.size(), 3u);
    EXPECT_TRUE(analytics.tracked[2].second.empty()) << "absent parameters track with none";
}

// The service on a settings asset of its own.
class AnalyticsOwnSettingsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TestSupport::PrepareGame(Runtime());
        // Held in an optional so that the variable is set here, once the base SetUp has run, and
        // not while the fixture is being constructed. It is not reset in TearDown, so it lasts
        // until the fixture object is destroyed.
        _dataHome.emplace("XDG_DATA_HOME", TempDir().c_str());
        // Holds a token and no event or parameter lists, so no key in a template can be resolved
        // to a name.
        WriteResource("project_settings.json", R"({"AttributionSettings": {"AppToken": "own-token-12345"}})");
    }
    void TearDown() override {
        Scripts::ResetProcessState();
        EngineFixture::TearDown();
    }
    std::optional<TestSupport::ScopedEnv> _dataHome;
};

TEST_F(AnalyticsOwnSettingsTest, EmptyListsSendUnknownNames) {
    WriteResource("Services/Analytics.json",
                  R"({"name": "Analytics", "components": [{"type": "AnalyticsService",
                      "gameplaySettings": {"LevelStartToken": 4, "LevelCompleteToken": 5, "LevelId": 6}}]})");
    InstantiatorInstaller().InstallBindings();
    AnalyticsInstaller(nullptr).InstallBindings();
    auto* service = dynamic_cast<AnalyticsService*>(DiContainer::Get<IAnalyticsService>().Get());
    ASSERT_NE(service, nullptr);
    // The key is read from the template as the plain number 5, even though the settings have no
    // entry for it.
    EXPECT_EQ(service->Gameplay().LevelCompleteToken.key, 5);
    service->LevelStarted(12);
    auto records = Sdk::Attribution::Outbox::ReadFile(OutboxIn(TempDir()));
    ASSERT_EQ(records.size(), 1u);
    // An unresolved key does not drop the event: it is sent under the unknown name, and the level
    // number 12 still travels as the parameter's value.
    EXPECT_EQ(records[0].eventToken, "event_token_unknown");
    EXPECT_EQ(records[0].callbackParameters, (Params{{"event_param_unknown", "12"}}));
}

TEST_F(AnalyticsOwnSettingsTest, BadTemplateFieldIsNamed) {
    WriteResource("Services/Analytics.json", R"({"name": "Analytics", "components": [{"type": "AnalyticsService",
                      "gameplaySettings": {"LevelId": "level"}}]})");
    InstantiatorInstaller().InstallBindings();
    // Caught by hand because the message matters as well as the type: it must give the path to the
    // field inside the component. FAIL() covers the case where nothing is thrown.
    try {
        AnalyticsInstaller(nullptr).InstallBindings();
        FAIL() << "no error";
    } catch (const Engine::TemplateError& e) {
        EXPECT_NE(std::string(e.what()).find("/gameplaySettings/LevelId: expected a whole number"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace Scripts::Infrastructure::Services::Analytics
