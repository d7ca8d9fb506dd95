// A real child process saves bursts of changes and is killed with SIGKILL at varied
// moments; after each kill the file must hold one complete save, never a damaged one.
#include "engine/core/Log.h"
#include "engine/loop/Clock.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <unistd.h>

namespace {

// The next number the child has confirmed on disk; -1 if it ended.
int NextConfirmed(TestSupport::ChildProcess& child) {
    const auto line = child.NextLine(30);
    return line ? std::stoi(*line) : -1;
}

TEST(PreferencesDurability, AKilledWriterLeavesTheOldOrTheNewCompleteFile) {
    Engine::Log::SetConsoleEnabled(false);
    TestSupport::TempFolder folder;
    const auto file = folder / "prefs.json";
    Engine::LogCapture log;
    Engine::Clock clock;
    Engine::FrameLoop loop(clock);

    int before = 0;
    int killedMidWrite = 0;  // rounds whose kill left the temporary file behind
    constexpr int Rounds = 24;
    for (int round = 0; round < Rounds; ++round) {
        int confirmed = -1;
        {
            TestSupport::ChildProcess child({VL_PREFS_WRITER_CHILD, file.string()});
            // Vary both how long the child runs and where inside a write the kill lands.
            const int waitFor = 1 + round % 4;
            for (int i = 0; i < waitFor; ++i) {
                confirmed = NextConfirmed(child);
                ASSERT_GT(confirmed, 0) << "the child stopped on its own";
            }
            ::usleep(static_cast<useconds_t>((round * 397) % 3000));
            child.Signal(SIGKILL);
            ASSERT_TRUE(child.Wait(10));
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().filename().string().rfind("prefs.json.tmp-", 0) == 0) {
                ++killedMidWrite;
                break;
            }

        Engine::Preferences prefs(loop, file);
        const int a = prefs.GetInt("A", -1);
        EXPECT_EQ(prefs.GetInt("B", -1), a) << "round " << round;
        EXPECT_EQ(prefs.GetInt("C", -1), a) << "round " << round;
        EXPECT_EQ(prefs.GetFloat("F", -1), static_cast<float>(a)) << "round " << round;
        EXPECT_GE(a, confirmed) << "a save the child saw finish was lost in round " << round;
        EXPECT_GE(a, before) << "the file went back in time in round " << round;
        before = a;
    }
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a write, so nothing was shown";
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << "the store that holds the lock clears what killed writers left: " << entry.path();
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    Engine::Log::SetConsoleEnabled(true);
}

}  // namespace
