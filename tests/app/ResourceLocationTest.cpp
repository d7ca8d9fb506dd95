/*
 * These tests pin down where the program looks for its resources and which folder it takes.
 * Candidates() turns the program folder and the XDG data dirs into an ordered list, and Find()
 * returns the first entry that holds project_settings.json or throws with the places it tried.
 * Most cases build small folder trees in a temporary folder; the last uses the real build.
 */
#include "app/ResourceLocation.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using App::ResourceLocation;

// Makes `folder` a resource folder as the lookup recognises one.
void MakeResources(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "project_settings.json") << "{}";
}

TEST(ResourceLocationTest, LooksBesideTheProgramThenInEachAbsoluteDataDir) {
    // The program's own place comes first: /opt/game/games joined with ../share/games/my-game
    // gives /opt/game/share/games/my-game. The relative entry in the data dirs is dropped, and the
    // slash ending /usr/share/ leaves no double slash in the result.
    const ResourceLocation location{.programFolder = "/opt/game/games",
                                    .relative = "../share/games/my-game",
                                    .name = "my-game",
                                    .xdgDataDirs = "/srv/data::relative/dir:/usr/share/"};
    EXPECT_EQ(location.Candidates(), (std::vector<fs::path>{"/opt/game/share/games/my-game", "/srv/data/games/my-game",
                                                            "/usr/share/games/my-game"}));
}

TEST(ResourceLocationTest, UnsetOrEmptyDataDirsMeanTheXdgDefault) {
    // An unset variable and an empty one must behave alike. The empty program folder adds no
    // candidate, so the defaults stand alone in the list.
    for (const std::optional<std::string>& dirs : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        const ResourceLocation location{
            .programFolder = {}, .relative = "../share/games/g", .name = "g", .xdgDataDirs = dirs};
        EXPECT_EQ(location.Candidates(), (std::vector<fs::path>{"/usr/local/share/games/g", "/usr/share/games/g"}));
    }
}

TEST(ResourceLocationTest, TheFirstFolderHoldingProjectSettingsWins) {
    TestSupport::TempFolder root;
    const fs::path program = root / "prefix/games";
    fs::create_directories(program);
    // Beside the program there is a folder, but without the settings: not resources.
    fs::create_directories(root / "prefix/share/games/g");
    MakeResources(root / "second/games/g");
    MakeResources(root / "third/games/g");
    const ResourceLocation location{
        .programFolder = program,
        .relative = "../share/games/g",
        .name = "g",
        .xdgDataDirs = (root / "first").string() + ":" + (root / "second").string() + ":" + (root / "third").string()};
    EXPECT_EQ(location.Find(), (root / "second/games/g").lexically_normal());

    // The same location object now gives another answer, so Find() must look at the disk on each
    // call and may not keep an earlier result.
    MakeResources(root / "prefix/share/games/g");
    EXPECT_EQ(location.Find(), (root / "prefix/share/games/g").lexically_normal());
}

TEST(ResourceLocationTest, NoResourcesAnywhereNamesEveryFolderLookedAt) {
    TestSupport::TempFolder root;
    // The bin folder is never made, so the ".." after it has to be resolved in the path's text for
    // the message to name share/games/g.
    const ResourceLocation location{.programFolder = root / "bin",
                                    .relative = "../share/games/g",
                                    .name = "g",
                                    .xdgDataDirs = (root / "data").string()};
    try {
        location.Find();
        FAIL() << "found resources in an empty folder";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find((root / "share/games/g").string()), std::string::npos) << message;
        EXPECT_NE(message.find((root / "data/games/g").string()), std::string::npos) << message;
    }
}

TEST(ResourceLocationTest, TheBuiltProgramFindsTheTreesResourcesThroughItsBuildFolder) {
    // The data dir leads nowhere, which leaves the path relative to the program as the one way to
    // succeed.
    const ResourceLocation location{.programFolder = fs::path(VL_PROGRAM).parent_path(),
                                    .relative = "../share/games/video-levels",
                                    .name = "video-levels",
                                    .xdgDataDirs = "/nonexistent"};
    const fs::path found = location.Find();
    // Comparing by file identity lets the folder be reached through a link, where comparing paths
    // would fail.
    EXPECT_TRUE(fs::equivalent(found / "project_settings.json", fs::path(VL_RESOURCES_DIR) / "project_settings.json"))
        << found;
}

}  // namespace
