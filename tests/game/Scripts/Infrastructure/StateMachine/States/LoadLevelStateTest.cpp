/*
 * Checks how the stored level number is turned into a level of the registered list and handed to
 * the level state of the configured mode. NumberedBalance gives each level a recognisable link,
 * and the recording states take the place of the real level states and keep the number and link of
 * each entry. Start stores the number, registers the list and adds the states; a test then enters
 * LoadLevelState and reads the recorded entries. The number has to be stored before the first
 * entry, since later entries use the cached value.
 */
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Game/Videos/OnlineVideoData.h"
#include "game/Scripts/Infrastructure/Services/Balance/IBalanceService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Infrastructure/StateMachine/Machine/GameStateMachine.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/InfinityVideoLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/LoadLevelState.h"
#include "game/Scripts/Infrastructure/StateMachine/States/VideoLevelState.h"
#include "support/GameFixture.h"

#include <optional>

namespace {

using Scripts::Config::LevelMode;
using Scripts::Config::Settings;
using Scripts::Game::LevelData;
using Scripts::Game::Videos::OnlineVideoData;
using Scripts::Infrastructure::Services::DiContainer;
using Scripts::Infrastructure::Services::Balance::IBalanceService;
using Scripts::Infrastructure::StateMachine::Machine::GameStateMachine;
using Scripts::Infrastructure::StateMachine::Machine::IGameStateMachine;
using Scripts::Infrastructure::StateMachine::States::InfinityLevelState;
using Scripts::Infrastructure::StateMachine::States::InfinityVideoLevelState;
using Scripts::Infrastructure::StateMachine::States::LoadLevelState;
using Scripts::Infrastructure::StateMachine::States::VideoLevelState;

// Level n's video is "level-n".
class NumberedBalance : public IBalanceService {
public:
    explicit NumberedBalance(int count) : _count(count) {}
    std::shared_ptr<Scripts::Game::Videos::VideoData> GetLevelBalance(int levelNumber) override {
        // Levels count from 1, so 0 and _count + 1 both throw. A number handed over without
        // wrapping, such as 12 in a list of 5, therefore fails the test instead of yielding some
        // video.
        if (levelNumber < 1 || levelNumber > _count) throw Engine::IndexOutOfRangeError("level");
        return std::make_shared<OnlineVideoData>("level-" + std::to_string(levelNumber));
    }
    int LevelsCount() const override { return _count; }

private:
    int _count;
};

// Stands in for a mode's level state and records what it was entered with.
template <typename TState>
class RecordingLevelState : public TState {
public:
    explicit RecordingLevelState(IGameStateMachine& machine) : TState(machine) {}
    // One pair for each entry, in order: the level number received and the link of its video.
    std::vector<std::pair<int, std::string>> entries;

protected:
    // The base version is not called, so the mode's own entry work does not run. The static_cast
    // is unchecked and holds only because NumberedBalance makes nothing but OnlineVideoData; a
    // list with another kind of video data would need a different way to read the link.
    void OnEnter(LevelData levelData) override {
        entries.emplace_back(levelData.Level(), static_cast<OnlineVideoData&>(*levelData.VideoData()).Url());
    }
    // Empty, like the one below, so that the mode's own subscriptions are not made for a state
    // that only records.
    void SubscribeEvents() override {}
    void UnsubscribeEvents() override {}
};

class LoadLevelStateTest : public TestSupport::GameFixture {
protected:
    // The recorder is added under the type InfinityVideoLevelState, so a LoadLevelState that
    // enters that type reaches the recorder. The machine holds the state; the returned reference
    // is good only as long as the machine.
    RecordingLevelState<InfinityVideoLevelState>& Start(int storedLevel, int levels) {
        Store().SetInt("CurrentLevel", storedLevel);
        DiContainer::Register<IBalanceService>(std::make_shared<NumberedBalance>(levels));
        machine.AddState<LoadLevelState>();
        return machine.AddStateAs<InfinityVideoLevelState, RecordingLevelState<InfinityVideoLevelState>>();
    }
    GameStateMachine machine{GameStateMachine::Empty{}};
};

TEST(LoadLevelStateWrap, WrapsStoredLevelsOntoTheList) {
    // Each expected value is (level - 1) modulo count, plus 1, with the remainder taken as
    // non-negative. 8 of 3 gives 7 mod 3 = 1, so 2; 3 of 3 stays 3 and does not become 0. For -7
    // of 5, C++ gives -8 % 5 = -3, which needs 5 added to reach 2, so 3. An empty list returns the
    // level unchanged (5 of 0), as there is nothing to divide by.
    struct Case {
        int level, count, expected;
    } cases[] = {{1, 3, 1},
                 {3, 3, 3},
                 {4, 3, 1},
                 {7, 3, 1},
                 {8, 3, 2},
                 {12, 5, 2},
                 {5, 0, 5},
                 {1, 1, 1},
                 // Below 1 (a damaged store) the list is walked backwards and never left.
                 {0, 3, 3},
                 {-1, 3, 2},
                 {-2, 3, 1},
                 {-3, 3, 3},
                 {0, 1, 1},
                 {-7, 5, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(LoadLevelState::GetRealLevel(c.level, c.count), c.expected) << c.level << " of " << c.count;
    // The lowest stored value does not overflow and lands in the list too.
    EXPECT_EQ(LoadLevelState::GetRealLevel(std::numeric_limits<int>::min(), 5), 2);
}

TEST_F(LoadLevelStateTest, AStoredLevelBeyondTheListPlaysTheWrappedVideoButKeepsItsNumber) {
    auto& levels = Start(12, 5);
    machine.Enter<LoadLevelState>();
    ASSERT_EQ(levels.entries.size(), 1u);
    // The link is wrapped, (12 - 1) % 5 + 1 = 2, but the number is not: the level state must still
    // learn that this is level 12.
    EXPECT_EQ(levels.entries[0], (std::pair<int, std::string>{12, "level-2"}));
}

TEST_F(LoadLevelStateTest, AStoredLevelBelowOnePlaysALevelOfTheListWithOneWarning) {
    auto& levels = Start(0, 3);
    machine.Enter<LoadLevelState>();
    machine.Enter<LoadLevelState>();  // the next game: no second warning
    ASSERT_EQ(levels.entries.size(), 2u);
    EXPECT_EQ(levels.entries[0], (std::pair<int, std::string>{0, "level-3"}));
    // The text shows that it is the expected warning; the count by log level below shows that no
    // other warning came with it.
    EXPECT_EQ(Log().CountContaining("stored level 0 is below 1"), 1);
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 1);
}

TEST_F(LoadLevelStateTest, EveryEntryPicksTheStoredLevelAgainFromTheListRegisteredLast) {
    auto& levels = Start(1, 5);
    machine.Enter<LoadLevelState>();
    DiContainer::Register<IBalanceService>(std::make_shared<NumberedBalance>(3));
    Store().SetInt("CurrentLevel", 4);  // the cached value is what counts, not the store
    machine.Enter<LoadLevelState>();
    ASSERT_EQ(levels.entries.size(), 2u);
    EXPECT_EQ(levels.entries[0], (std::pair<int, std::string>{1, "level-1"}));
    // A fresh read of the store would give 4 with "level-1", because 4 wraps to 1 in a list of
    // three. The links are equal in both cases, so only the number in the pair shows that the
    // cached 1 was used.
    EXPECT_EQ(levels.entries[1], (std::pair<int, std::string>{1, "level-1"}));
}

TEST_F(LoadLevelStateTest, TheConfiguredModeChoosesTheLevelStateAndTheDefaultIsTheEndlessOne) {
    auto& endless = Start(3, 5);
    auto& holdToPlay = machine.AddStateAs<VideoLevelState, RecordingLevelState<VideoLevelState>>();
    auto& startScreen = machine.AddStateAs<InfinityLevelState, RecordingLevelState<InfinityLevelState>>();
    // All three modes get the same stored level and link. Comparing the whole list rather than its
    // first entry also catches a state that is entered twice.
    const std::vector<std::pair<int, std::string>> once{{3, "level-3"}};

    machine.Enter<LoadLevelState>();
    // No mode has been set in this test yet, so this entry shows the default.
    EXPECT_EQ(endless.entries, once);
    Settings::SetLevelMode(LevelMode::HoldToPlay);
    machine.Enter<LoadLevelState>();
    EXPECT_EQ(holdToPlay.entries, once);
    Settings::SetLevelMode(LevelMode::StartScreen);
    machine.Enter<LoadLevelState>();
    EXPECT_EQ(startScreen.entries, once);
    // The other two are compared again at the end, so a mode that entered its own state and
    // another one as well would be noticed.
    EXPECT_EQ(endless.entries, once);
    EXPECT_EQ(holdToPlay.entries, once);
}

}  // namespace
