/*
 * Feeds a steady CPU cost per frame to the thread chooser and checks the count it settles on. Each
 * case runs for two windows: the decision must fall at the end of the first, and the second shows
 * that the count does not move again.
 */
#include "engine/video/DecoderThreads.h"

#include <gtest/gtest.h>

namespace {

TEST(DecoderThreadsTest, GrowsOnlyWhenFramesNearTheIntervalAndOnlyOnce) {
    struct Case {
        const char* what;
        int setting;
        double frameRate;
        int cores;
        double frameCpu;  // seconds per frame
        int expected;     // count after two windows
    };
    const Case cases[] = {
        {"fast frames stay on one thread", 0, 30, 8, 0.005, 1},
        {"just under the share stays", 0, 30, 8, 0.019, 1},
        {"over the share grows to bring frames under half the interval", 0, 30, 8, 0.030, 2},
        {"a very slow clip takes more", 0, 30, 8, 0.070, 5},
        {"never more than the cores", 0, 30, 3, 0.070, 3},
        {"one core cannot grow", 0, 30, 1, 0.070, 1},
        {"a fixed setting is kept", 2, 30, 8, 0.070, 2},
        {"an unknown frame rate keeps one", 0, 0, 8, 0.070, 1},
    };
    for (const Case& c : cases) {
        // With a share of 0.6 at 30 fps the limit is 0.6 * 33.3 = 20 ms, so 19 ms stays and 30 ms
        // grows. The new count brings the cost under 16.7 ms: 30 / 16.7 = 1.8 gives 2, 70 / 16.7 =
        // 4.2 gives 5.
        Engine::DecoderThreads threads(c.setting, c.frameRate, 0.6, c.cores);
        int changes = 0;
        for (int i = 0; i < 2 * Engine::DecoderThreads::Window; ++i) {
            const int next = threads.NoteFrame(c.frameCpu);
            // Zero means no change; any other value is the new count.
            if (next) {
                ++changes;
                EXPECT_EQ(i, Engine::DecoderThreads::Window - 1) << c.what << ": decided after one window";
                EXPECT_EQ(next, threads.Count()) << c.what;
            }
        }
        EXPECT_EQ(threads.Count(), c.expected) << c.what;
        EXPECT_LE(changes, 1) << c.what;
    }
}

}  // namespace
