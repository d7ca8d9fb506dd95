/*
 * Checks the balance service that builds its level list from video clips packed under Balance in
 * the resources folder. The tests pack clips by name, construct an OfflineBalanceService and call
 * Load before asking for a level. The clip names carry the level numbers, which have to run from 1
 * without a gap, and a clip is opened only when its level's VideoClip is called. The later tests
 * go through the installer, the game's own packed clips and the JSON asset of a LevelBalance.
 */
#include "game/Scripts/Infrastructure/Initialization/Installers/BalanceInstaller.h"
#include "engine/core/DataFile.h"
#include "game/Scripts/Infrastructure/Services/Balance/LevelBalance.h"
#include "game/Scripts/Infrastructure/Services/Balance/OfflineBalanceService.h"
#include "support/BalanceFixture.h"

#include "engine/core/Errors.h"

namespace BalanceTests {
namespace {

using Scripts::Game::Videos::OfflineVideoData;
using Scripts::Infrastructure::Services::DiContainer;
using Scripts::Infrastructure::Services::Balance::IBalanceService;
using Scripts::Infrastructure::Services::Balance::OfflineBalanceService;

class OfflineBalanceServiceTest : public BalanceFixture {};

TEST_F(OfflineBalanceServiceTest, ThreeNumberedClipsAreThreeLevelsInOrder) {
    // The two sources differ in length, 30 frames against 90, so the frame count checked for level
    // 2 shows that the middle clip was picked and not a neighbour.
    PackClip("clip_1s", "Balance/Level_1");
    PackClip("clip_3s", "Balance/Level_2");
    PackClip("clip_1s", "Balance/Level_3");
    OfflineBalanceService service;
    service.Load();

    EXPECT_EQ(service.LevelsCount(), 3);
    ASSERT_EQ(service.LevelVideoData().size(), 3u);
    auto level2 = std::dynamic_pointer_cast<OfflineVideoData>(service.GetLevelBalance(2));
    ASSERT_TRUE(level2);
    EXPECT_EQ(level2->VideoClip()->Name(), "Balance/Level_2");
    EXPECT_EQ(level2->VideoClip()->FrameCount(), 90u);
    EXPECT_EQ(service.GetLevelBalance(2), service.GetLevelBalance(2)) << "the same object every time";
}

TEST_F(OfflineBalanceServiceTest, TheListOpensNoClipAClipIsOpenedWhenItsLevelAsksForIt) {
    PackClip("clip_1s", "Balance/Level_1");
    PackClip("corrupt", "Balance/Level_2");  // no playable video: found out only when asked for
    OfflineBalanceService service;
    service.Load();
    EXPECT_EQ(service.LevelsCount(), 2);
    auto level1 = std::dynamic_pointer_cast<OfflineVideoData>(service.GetLevelBalance(1));
    // Asking for the level of a damaged clip still succeeds. The error is held back until
    // VideoClip, so one bad file does not keep the other levels from loading.
    auto level2 = std::dynamic_pointer_cast<OfflineVideoData>(service.GetLevelBalance(2));
    ASSERT_TRUE(level1 && level2);
    EXPECT_EQ(level1->VideoClip()->FrameCount(), 30u);
    try {
        level2->VideoClip();
        ADD_FAILURE() << "a damaged clip loaded";
    } catch (const Engine::InvalidOperationError& e) {
        EXPECT_NE(std::string(e.what()).find("Level_2.mp4"), std::string::npos) << e.what();
    }
}

TEST_F(OfflineBalanceServiceTest, AGapOrAnotherNameFailsWithTheFirstMissingNumber) {
    struct Case {
        std::vector<std::string> clips;
        const char* message;
    };
    // Any clip in the folder raises the number of levels expected, whatever its name. Level_1,
    // Level_2 and Intro make three clips, so number 3 is looked for and reported missing; a lone
    // Level_2 makes one clip, so number 1 is.
    const Case cases[] = {
        {{"Level_1", "Level_3"}, "Level 2 balance not found"},
        {{"Level_1", "Level_2", "Intro"}, "Level 3 balance not found"},
        {{"Level_2"}, "Level 1 balance not found"},
        // Only the exact name is level 2's.
        {{"Level_1", "Level_02"}, "Level 2 balance not found"},
        {{"Level_1", "Level_2x"}, "Level 2 balance not found"},
        {{"Level_1", "Level_99999999999"}, "Level 2 balance not found"},
    };
    for (const Case& c : cases) {
        // The cases share one resources folder, so clips left by the case before would fill the
        // gaps this one needs.
        std::filesystem::remove_all(ResourcesRoot() / "Balance");
        for (const std::string& name : c.clips) PackClip("clip_1s", "Balance/" + name);
        // Nothing cached for an earlier case may answer for files that have since been removed.
        Runtime().GetResources().ClearCache();
        OfflineBalanceService service;
        try {
            service.Load();
            ADD_FAILURE() << c.message << ": loaded";
        } catch (const Engine::NullReferenceError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(OfflineBalanceServiceTest, AClipReachedThroughALinkCountsAndAFolderDoesNot) {
    PackClip("clip_1s", "Balance/Level_1");
    std::filesystem::create_symlink(ResourcesRoot() / "Balance" / "Level_1.mp4",
                                    ResourcesRoot() / "Balance" / "Level_2.mp4");
    // A folder with a clip's name, and below it a link whose target does not exist, must both be
    // passed over. If either counted, the result would not be two levels.
    std::filesystem::create_directories(ResourcesRoot() / "Balance" / "Level_3.mp4");
    std::filesystem::create_symlink(ResourcesRoot() / "Balance" / "gone.mp4",
                                    ResourcesRoot() / "Balance" / "Level_4.mp4");
    OfflineBalanceService service;
    service.Load();
    EXPECT_EQ(service.LevelsCount(), 2);
}

TEST_F(OfflineBalanceServiceTest, NumbersOutsideTheLevelsAreOutOfRange) {
    PackClip("clip_1s", "Balance/Level_1");
    OfflineBalanceService service;
    service.Load();
    // Levels are numbered from 1, so with one clip 0 and 2 lie just outside the range on either
    // side.
    for (int level : {0, 2, -1}) EXPECT_THROW(service.GetLevelBalance(level), Engine::IndexOutOfRangeError) << level;
}

// With no clip packed, Load succeeds and gives an empty list, and even level 1 is then out of
// range.
TEST_F(OfflineBalanceServiceTest, AnEmptyFolderIsNoLevels) {
    OfflineBalanceService service;
    service.Load();
    EXPECT_EQ(service.LevelsCount(), 0);
    EXPECT_THROW(service.GetLevelBalance(1), Engine::IndexOutOfRangeError);
}

TEST_F(OfflineBalanceServiceTest, TheInstallerRegistersTheLoadedList) {
    PackClip("clip_1s", "Balance/Level_1");
    PackClip("clip_3s", "Balance/Level_2");
    // The test makes no Load call of its own, so the count of 2 shows that the service from the
    // container arrives with its list loaded.
    Scripts::Infrastructure::Initialization::Installers::BalanceInstaller().InstallBindings();
    auto service = DiContainer::Get<IBalanceService>();
    EXPECT_TRUE(dynamic_cast<OfflineBalanceService*>(service.Get()));
    EXPECT_EQ(service->LevelsCount(), 2);
}

TEST_F(OfflineBalanceServiceTest, ThePackedGameClipsAreAWholeList) {
    Engine::Resources packed(VL_RESOURCES_DIR);
    // Guards the loop below, which would pass without checking anything if the folder listed no
    // clips.
    ASSERT_GE(packed.List("Balance", ".mp4").size(), 4u);
    // With n files listed, the names Level_1 to Level_n use up all of them, which leaves no room
    // for a gap or a stray clip. Files 1, 2, 3 and 5, for example, would fail at 4.
    for (size_t i = 1; i <= packed.List("Balance", ".mp4").size(); ++i)
        EXPECT_TRUE(packed.Exists("Balance/Level_" + std::to_string(i), ".mp4")) << i;
}

using Scripts::Infrastructure::Services::Balance::LevelBalance;

// The scene type may be written as its name or as its number. Anything else fails the load, with a
// message giving the file, the place in it and the rejected value.
TEST_F(OfflineBalanceServiceTest, ALevelBalanceAssetNamesItsSceneType) {
    WriteResource("Levels/A.json", R"({ "levelSceneType": "Main" })");
    WriteResource("Levels/B.json", R"({ "levelSceneType": 0 })");
    WriteResource("Levels/Bad.json", R"({ "levelSceneType": "Arena" })");
    for (const char* path : {"Levels/A", "Levels/B"})
        EXPECT_EQ(Runtime().GetResources().Load<LevelBalance>(path)->LevelSceneType(),
                  Scripts::Infrastructure::Services::SceneLoader::LevelSceneType::Main);
    try {
        Runtime().GetResources().Load<LevelBalance>("Levels/Bad");
        ADD_FAILURE() << "accepted";
    } catch (const Engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Bad.json: /levelSceneType: unknown levelSceneType \"Arena\" (Main or 0)"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace BalanceTests
