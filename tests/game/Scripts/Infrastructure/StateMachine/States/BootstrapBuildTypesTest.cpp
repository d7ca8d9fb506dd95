/*
 * Takes the start-up to the first level for two build types and checks which balance service the
 * container then holds and when the level state is entered. Start passes the machine to
 * BootstrapUpToFirstLevel and keeps the counting level state it returns, whose entries tell
 * whether the start-up got through. The packed build is checked straight after Start; the download
 * build is stepped in real time against a local HTTP server. Routes, server and config come before
 * Start, because the first download is already running when it returns.
 */
#include "engine/net/Reachability.h"
#include "engine/ui/Button.h"
#include "game/Scripts/Config/BuildType.h"
#include "game/Scripts/Infrastructure/Services/Balance/OfflineBalanceService.h"
#include "game/Scripts/Infrastructure/Services/Balance/OnlineBalanceService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityVideoLevelState.h"
#include "game/Scripts/UI/Screens/LoadingScreen.h"
#include "game/Scripts/UI/Screens/LostConnectionScreen.h"
#include "game/Scripts/UI/System/UISystem.h"
#include "support/GameFlowFixture.h"
#include "support/LocalHttpServer.h"

#include <atomic>

namespace {

using Scripts::Config::BuildType;
using Scripts::Infrastructure::Services::DiContainer;
using Scripts::Infrastructure::Services::Balance::IBalanceService;
using Scripts::Infrastructure::Services::Balance::OfflineBalanceService;
using Scripts::Infrastructure::Services::Balance::OnlineBalanceService;
using Scripts::Infrastructure::StateMachine::Machine::GameStateMachine;
using Scripts::UI::Screens::LoadingScreen;
using Scripts::UI::Screens::LostConnectionScreen;
using Scripts::UI::System::UISystem;

class BootstrapBuildTypesTest : public TestSupport::GameFlowFixture {
protected:
    // loadLevel stays null until this has run, so it has to come before any look at entries.
    void Start(BuildType type) { loadLevel = &BootstrapUpToFirstLevel(machine, type); }
    static bool IsOpen(Scripts::UI::WindowBase::Window* window) { return window->Object().ActiveSelf(); }

    GameStateMachine machine{GameStateMachine::Empty{}};
    TestSupport::CountingLoadLevel* loadLevel = nullptr;
};

TEST_F(BootstrapBuildTypesTest, PackedClipsCompleteTheStartUpInsideOnEnter) {
    Start(BuildType::GetVideosFromResources);
    // No frame is stepped after Start, so the whole start-up must finish within the call; work put
    // off to a later frame would leave entries at 0.
    EXPECT_EQ(loadLevel->entries, 1);
    EXPECT_FALSE(IsOpen(UISystem::Get<LoadingScreen>()));
    auto* balance = dynamic_cast<OfflineBalanceService*>(DiContainer::Get<IBalanceService>().Get());
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->LevelsCount(), 5);
}

TEST_F(BootstrapBuildTypesTest, AFailedOnlineListOffersARetryThatLoadsItAndMovesOn) {
    Engine::Reachability::SetForced(true);
    TestSupport::LocalHttpServer server;
    // Atomic because the server's handler counts on its own thread while the test thread steps
    // frames and reads the number.
    std::atomic<int> requests{0};
    server.Routes().Get(R"(/spreadsheets/d/LEVELS/export)", [&](const httplib::Request&, httplib::Response& res) {
        // The old value is compared: the first request sees 0 and gets the 503, the second sees 1
        // and gets the list.
        if (requests++ == 0) {
            res.status = 503;
            return;
        }
        // One header line and two links, which is why LevelsCount is 2 after the retry.
        res.set_content("video\nhttp://127.0.0.1/level_1.mp4?dl=0\nhttp://127.0.0.1/level_2.mp4?dl=0\n", "text/csv");
    });
    server.Start();
    // ConfigUrl ends in /edit and names another host, while the route answers /export for the same
    // LEVELS id. The list arrives only if the service builds the export path and sends it to
    // SpreadsheetServiceAddress.
    WriteResource("config.json", R"({ "ConfigUrl": "https://sheets.example/spreadsheets/d/LEVELS/edit",
                                      "SpreadsheetServiceAddress": ")" +
                                     server.Url("") + R"(", "VideoLinkHost": "127.0.0.1", "ListTimeoutSeconds": 2 })");
    Start(BuildType::DownloadVideosOnStart);

    // Registered while the first download still runs.
    EXPECT_NE(dynamic_cast<OnlineBalanceService*>(DiContainer::Get<IBalanceService>().Get()), nullptr);
    EXPECT_EQ(loadLevel->entries, 0);
    auto* lost = UISystem::Get<LostConnectionScreen>();
    ASSERT_TRUE(StepUntilOnWallClock([&] { return IsOpen(lost); }, 5));
    EXPECT_EQ(Count("Error loading config"), 1);
    EXPECT_TRUE(IsOpen(UISystem::Get<LoadingScreen>()));  // stays behind during the attempts
    Step(30);
    EXPECT_EQ(requests.load(), 1);  // nothing is retried without the player

    lost->Object().GetComponentInChildren<Engine::Button>()->Clicked.Invoke();
    EXPECT_FALSE(IsOpen(lost));
    ASSERT_TRUE(StepUntilOnWallClock([&] { return loadLevel->entries == 1; }, 5)) << ::testing::PrintToString(Errors());
    EXPECT_FALSE(IsOpen(UISystem::Get<LoadingScreen>()));
    EXPECT_EQ(DiContainer::Get<IBalanceService>()->LevelsCount(), 2);
    // Still 1: the retry that worked logged no second error.
    EXPECT_EQ(Count("Error loading config"), 1);
    EXPECT_EQ(requests.load(), 2);
}

}  // namespace
