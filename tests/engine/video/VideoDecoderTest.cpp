/*
 * Runs the decoder on real clips and checks the order, times and content of its frames with
 * different thread counts. Items are taken by waiting, peeking and popping; an item without a
 * frame marks the end of a pass. Pictures are compared by digest, often against a pass from a
 * second decoder. Decoding runs on worker threads, or inside the waits themselves when
 * onCallerThread is set.
 */
#include "engine/video/DecoderThreads.h"
#include "engine/video/DecoderWorkers.h"
#include "engine/video/VideoDecoder.h"
#include "support/WallClockWait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::string DataFile(const std::string& name) { return std::string(VL_TEST_DATA_DIR) + "/" + name; }

// A picture's digest, to compare frames by content.
std::uint64_t Digest(const Engine::VideoFrame& frame) {
    std::uint64_t hash = 1469598103934665603ull;
    // Reads only the width of each row and steps by the stride: bytes past the width are padding
    // and may differ between equal pictures. The product wraps around, which is well defined for
    // unsigned numbers.
    for (int p = 0; p < 3; ++p) {
        const Engine::VideoPlane& plane = frame.Plane(p);
        for (int row = 0; row < plane.height; ++row)
            for (int x = 0; x < plane.width; ++x) hash = (hash ^ plane.data[row * plane.stride + x]) * 1099511628211ull;
    }
    return hash;
}

// Takes every frame of one pass, in order, until the end marker.
std::vector<std::shared_ptr<const Engine::VideoFrame>> TakePass(Engine::VideoDecoder& decoder) {
    // A failure is added and the frames so far are returned, because the fatal ASSERT macros work
    // only in functions that return void.
    std::vector<std::shared_ptr<const Engine::VideoFrame>> frames;
    for (;;) {
        if (!decoder.WaitForItem(std::chrono::seconds(10))) {
            ADD_FAILURE() << "the decoder delivered nothing for 10 s";
            return frames;
        }
        // Looked at before the item, so a decoding error is reported with its own text and not as
        // a pass that came out short.
        if (auto error = decoder.TakeError()) {
            ADD_FAILURE() << *error;
            return frames;
        }
        std::optional<Engine::VideoDecoder::Item> item = decoder.Peek();
        // The item is a copy that shares ownership of its frame, so it stays valid after it leaves
        // the queue.
        decoder.Pop();
        if (!item->frame) return frames;
        frames.push_back(item->frame);
    }
}

// A count of 0 leaves the number of threads to the decoder; a positive one fixes it. A busyShare
// of 0.0 makes every frame count as slow, which pushes an automatic decoder to grow.
Engine::VideoDecoder::Options WithThreads(int threads, double busyShare = 0.6) {
    return {.threads = threads, .busyShare = busyShare};
}

class VideoDecoderTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Joined, not only finished: a thread never joined is a leak to the thread sanitiser.
        Engine::DecoderWorkers::JoinAll(std::chrono::seconds(5));
    }
};

TEST_F(VideoDecoderTest, FramesComeFromASmallPoolAndAHeldFrameKeepsItsPicture) {
    Engine::VideoDecoder decoder({DataFile("clip_3s.mp4"), true}, WithThreads(0));
    ASSERT_TRUE(decoder.WaitForOpen(std::chrono::seconds(10)));

    // Plain addresses, kept only to count different frame objects. They hold nothing alive, so a
    // frame can go back to the pool and appear here again.
    std::set<const Engine::VideoFrame*> addresses;
    std::shared_ptr<const Engine::VideoFrame> first, shown;
    std::uint64_t firstDigest = 0;
    long long expected = 0;
    for (;;) {
        ASSERT_TRUE(decoder.WaitForItem(std::chrono::seconds(10)));
        std::optional<Engine::VideoDecoder::Item> item = decoder.Peek();
        decoder.Pop();
        if (!item->frame) break;
        ASSERT_EQ(item->frame->Index(), expected++);
        if (!first) {
            first = item->frame;
            // Taken before any later frame is decoded into the pool, so an overwrite would show in
            // the comparison at the end.
            firstDigest = Digest(*first);
        }
        addresses.insert(item->frame.get());
        // Replacing the frame on show lets go of the one before. Holding on to more would make the
        // pool grow past the limit checked below.
        shown = std::move(item->frame);  // one frame on show at a time, as a player holds them
    }
    EXPECT_EQ(expected, 90);
    // The queue ahead, the held first frame, the one on show and the one being filled.
    EXPECT_LE(addresses.size(), 4u + 3u);
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(Digest(*first), firstDigest) << "a frame still held is never written again";
}

TEST_F(VideoDecoderTest, AClipStartsOnOneThreadAndAFixedCountIsKept) {
    Engine::VideoDecoder automatic({DataFile("clip_1s.mp4"), true}, WithThreads(0));
    Engine::VideoDecoder fixed({DataFile("clip_1s.mp4"), true}, WithThreads(3));
    ASSERT_TRUE(automatic.WaitForOpen(std::chrono::seconds(10)));
    ASSERT_TRUE(fixed.WaitForOpen(std::chrono::seconds(10)));
    EXPECT_EQ(automatic.Threads(), 1);
    EXPECT_EQ(fixed.Threads(), 3);
    EXPECT_EQ(TakePass(automatic).size(), 30u);
    EXPECT_EQ(TakePass(fixed).size(), 30u);
    EXPECT_EQ(automatic.Threads(), 1) << "a small clip never needs more";
}

TEST_F(VideoDecoderTest, MovingToMoreThreadsMidClipLosesNoFrameAndChangesNoPicture) {
    if (Engine::DecoderThreads::AvailableCores() < 2) GTEST_SKIP() << "one core: the count never grows";
    Engine::VideoDecoder single({DataFile("clip_3s.mp4"), true}, WithThreads(1));
    // Every frame counts as slow: more threads from the first key frame after the window.
    Engine::VideoDecoder growing({DataFile("clip_3s.mp4"), true}, WithThreads(0, 0.0));
    const auto reference = TakePass(single);
    const auto frames = TakePass(growing);
    // Shows that the move to more threads took place; without it the comparison below would say
    // nothing about it.
    EXPECT_GT(growing.Threads(), 1);
    // Asserted, because the loop uses the same index into both lists.
    ASSERT_EQ(frames.size(), reference.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i]->Index(), static_cast<long long>(i));
        EXPECT_DOUBLE_EQ(frames[i]->Time(), reference[i]->Time()) << "frame " << i;
        EXPECT_EQ(Digest(*frames[i]), Digest(*reference[i])) << "frame " << i;
    }
}

TEST_F(VideoDecoderTest, OnTheCallersThreadTheWaitsDecodeTheSameFramesWithoutAWorker) {
    // The decoder lives only inside this lambda, while its frames live on through their shared
    // pointers.
    const auto reference = [] {
        Engine::VideoDecoder worker({DataFile("clip_3s.mp4"), true}, WithThreads(1));
        return TakePass(worker);
    }();
    ASSERT_EQ(reference.size(), 90u);
    // The reference decoder's worker must be gone first, or the count of 0 below could be spoilt
    // by it.
    ASSERT_TRUE(Engine::DecoderWorkers::JoinAll(std::chrono::seconds(5)));

    Engine::VideoDecoder::Options options = WithThreads(1);
    options.onCallerThread = true;
    options.looping = true;
    Engine::VideoDecoder caller({DataFile("clip_3s.mp4"), true}, options);
    EXPECT_EQ(Engine::VideoDecoder::RunningWorkers(), 0);
    EXPECT_FALSE(caller.Peek()) << "nothing is decoded until it is waited for";
    ASSERT_TRUE(caller.WaitForOpen(std::chrono::seconds(10)));
    EXPECT_EQ(caller.Threads(), 1);

    // Two passes: the first to its end marker, then the loop's next pass from frame 0.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < reference.size(); ++i) {
            ASSERT_TRUE(caller.WaitForItem(std::chrono::seconds(10)));
            std::optional<Engine::VideoDecoder::Item> item = caller.Peek();
            caller.Pop();
            ASSERT_TRUE(item->frame) << "pass " << pass << " ended at frame " << i;
            EXPECT_EQ(item->frame->Index(), static_cast<long long>(i));
            EXPECT_DOUBLE_EQ(item->frame->Time(), reference[i]->Time());
            EXPECT_EQ(Digest(*item->frame), Digest(*reference[i])) << "pass " << pass << ", frame " << i;
        }
        ASSERT_TRUE(caller.WaitForItem(std::chrono::seconds(10)));
        std::optional<Engine::VideoDecoder::Item> end = caller.Peek();
        caller.Pop();
        ASSERT_FALSE(end->frame);
        // The loop goes back by itself: the next pass begins without a call to Rewind. The end
        // time is that of 90 frames at 30 a second, 3.0 s.
        EXPECT_TRUE(end->rewound);
        EXPECT_NEAR(end->endTime, 3.0, 1e-6);
    }

    // A rewind in the middle starts again from the first picture.
    ASSERT_TRUE(caller.WaitForItem(std::chrono::seconds(10)));
    // Takes frame 0 of the third pass, so that without the rewind frame 1 would come next.
    caller.Pop();
    caller.Rewind();
    ASSERT_TRUE(caller.WaitForItem(std::chrono::seconds(10)));
    // Peek leaves the item in the queue, so the next line sees the same frame.
    EXPECT_EQ(caller.Peek()->frame->Index(), 0);
    EXPECT_EQ(Digest(*caller.Peek()->frame), Digest(*reference[0]));
    EXPECT_EQ(Engine::VideoDecoder::RunningWorkers(), 0);
    EXPECT_FALSE(caller.TakeError());
}

TEST_F(VideoDecoderTest, OnTheCallersThreadAFileThatCannotBeOpenedEndsTheWaitWithItsError) {
    Engine::VideoDecoder::Options options;
    options.onCallerThread = true;
    Engine::VideoDecoder caller({DataFile("no_such_clip.mp4"), true}, options);
    // True means that the wait is over, not that the file opened. The empty TakeOpened and the
    // error below tell the two apart.
    ASSERT_TRUE(caller.WaitForOpen(std::chrono::seconds(10)));
    EXPECT_FALSE(caller.TakeOpened());
    std::optional<std::string> error = caller.TakeError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("no_such_clip.mp4"), std::string::npos) << *error;
    EXPECT_FALSE(caller.WaitForItem(std::chrono::seconds(10))) << "nothing more can come";
}

}  // namespace
