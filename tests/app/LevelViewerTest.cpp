#include "ProgramRun.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/WallClockWait.h"

#include <SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface Load(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return Surface(rgba, SDL_FreeSurface);
}

// Where the orange of the figure's dynamic bodies is, below the progress slider.
struct Ink {
    int pixels = 0;
    int top = 1 << 30, bottom = -1;
};
Ink OrangeOf(const SDL_Surface& picture) {
    Ink ink;
    const auto* bytes = static_cast<const Uint8*>(picture.pixels);
    for (int y = 300; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x) {
            const Uint8* p = bytes + y * picture.pitch + x * 4;
            if (!(p[0] > 90 && p[0] > 1.4 * p[1] && p[1] > 1.5 * p[2])) continue;
            ++ink.pixels;
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

// The share of pixels in the lower half that differ between two pictures.
double LowerHalfChange(const SDL_Surface& a, const SDL_Surface& b) {
    long changed = 0, total = 0;
    for (int y = a.h / 2; y < a.h; y += 2)
        for (int x = 0; x < a.w; x += 2, ++total) {
            const Uint8* p = static_cast<const Uint8*>(a.pixels) + y * a.pitch + x * 4;
            const Uint8* q = static_cast<const Uint8*>(b.pixels) + y * b.pitch + x * 4;
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++changed;
        }
    return static_cast<double>(changed) / static_cast<double>(total);
}

TEST(LevelViewer, HeadlessShotsShowTheFigureGlidingThenLyingOnTheGround) {
    TestSupport::TempFolder temp;
    const auto shots = temp.Path() / "shots";
    TestSupport::RunExtras viewer;
    viewer.program = VL_LEVEL_VIEWER;
    const TestSupport::ProgramResult run = TestSupport::RunProgram(
        {"--headless", "--fast", "--quit-after", "15", "--screenshot-dir", shots.string()}, 120, viewer);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level tour: limp"), std::string::npos) << run.output;
    for (int i = 1; i <= 15; ++i) EXPECT_TRUE(std::filesystem::exists(shots / fmt::format("screenshot_{:04d}.png", i)));

    // At 2 s and 4 s the figure glides (the camera follows, the ground runs by); at 9 s it
    // has been lying on the ground for three seconds.
    Surface early = Load(shots / "screenshot_0002.png");
    Surface later = Load(shots / "screenshot_0004.png");
    Surface limp = Load(shots / "screenshot_0009.png");
    ASSERT_TRUE(early && later && limp);
    const Ink gliding = OrangeOf(*early), lying = OrangeOf(*limp);
    EXPECT_GT(gliding.pixels, 20000);
    EXPECT_GT(OrangeOf(*later).pixels, 20000);
    EXPECT_GT(LowerHalfChange(*early, *later), 0.05);
    EXPECT_GT(lying.pixels, 5000);
    // Lying down: lower in the picture and much less tall than standing in the air.
    EXPECT_GT(lying.bottom, gliding.bottom + 150);
    EXPECT_LT(lying.bottom - lying.top, (gliding.bottom - gliding.top) * 3 / 4);
}

TEST(LevelViewer, AnUnknownSceneIsOneErrorLineAndAFailure) {
    TestSupport::RunExtras viewer;
    viewer.program = VL_LEVEL_VIEWER;
    const TestSupport::ProgramResult run =
        TestSupport::RunProgram({"--headless", "--fast", "--scene", "NoSuchLevel"}, 60, viewer);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("NoSuchLevel"), std::string::npos) << run.output;
    EXPECT_EQ(TestSupport::RunProgram({"--scene"}, 30, viewer).exitCode, 64);
}

// Whether the process has a handler of its own for `signal` (its start-up has caught it).
bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// A stop signal during start-up ends the viewer within a second, whatever start-up does; it
// comes while a scene of 120,000 colliders loads, which takes seconds, longer than the
// second a starting program is given to reach its frames.
TEST(LevelViewer, SIGTERMWhileALargeSceneLoadsEndsItThen) {
    TestSupport::ResourcesCopy resources;
    {
        nlohmann::json scene = nlohmann::json::parse(std::ifstream(resources.dir / "Scenes" / "Level.json"));
        nlohmann::json posts = {{"name", "Posts"}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < 120000; ++i)
            posts["children"].push_back(
                {{"name", "Post" + std::to_string(i)},
                 {"position", {i % 100, 0.6, 20 + i / 100}},
                 {"components", {{{"type", "Collider"}, {"shape", "box"}, {"size", {0.25, 1.2, 0.25}}}}}});
        scene["objects"].push_back(posts);
        std::ofstream(resources.dir / "Scenes" / "Large.json") << scene;
    }
    TestSupport::TempFolder data;
    TestSupport::ChildProcess viewer(
        {VL_LEVEL_VIEWER, "--headless", "--fast", "--quit-after", "1", "--resources", resources.dir.string(), "--scene",
         "Large"},
        {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_DATA_HOME", data.Path().string()}});
    ASSERT_TRUE(TestSupport::WaitFor([&] { return Catches(viewer.Pid(), SIGTERM); }, 30)) << viewer.Output();
    viewer.Signal(SIGTERM);
    EXPECT_EQ(viewer.WaitOrKill(60), 128 + SIGTERM) << viewer.Output();
    EXPECT_EQ(viewer.Output().find("level tour"), std::string::npos)
        << "the scene loaded before the stop: " << viewer.Output();
}

}  // namespace
