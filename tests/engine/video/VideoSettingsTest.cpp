#include "engine/video/VideoSettings.h"

#include <gtest/gtest.h>

namespace {

struct ThreadsCase {
    int decoderThreads;
    bool stepped;
    int wanted;
};

class DecoderThreadsWantedTest : public ::testing::TestWithParam<ThreadsCase> {};

// Real-time runs let the cost choose (0); stepped runs keep to one thread; a count asked
// for is kept in both.
TEST_P(DecoderThreadsWantedTest, FollowsTheRunAndTheSetting) {
    Engine::VideoSettings settings;
    settings.decoderThreads = GetParam().decoderThreads;
    settings.waitForDecoder = GetParam().stepped;
    EXPECT_EQ(settings.DecoderThreadsWanted(), GetParam().wanted);
}

INSTANTIATE_TEST_SUITE_P(Runs, DecoderThreadsWantedTest,
                         ::testing::Values(ThreadsCase{0, false, 0}, ThreadsCase{0, true, 1}, ThreadsCase{3, false, 3},
                                           ThreadsCase{3, true, 3}));

}  // namespace
