#pragma once
#include "engine/video/DecoderWorkers.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSettings.h"
#include "support/EngineFixture.h"
#include "support/WallClockWait.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace VideoTests {

// Records what a player raised.
struct PlayerEvents {
    int prepared = 0;
    int ended = 0;
    std::vector<std::string> errors;
    int outsideTheFrameLoop = 0;  // events raised off the main thread or outside a frame

    void Watch(Engine::VideoPlayer& player) {
        player.Prepared.Add([this](Engine::VideoPlayer*) { Count(prepared); });
        player.ClipEnded.Add([this](Engine::VideoPlayer*) { Count(ended); });
        player.ErrorOccurred.Add([this](Engine::VideoPlayer*, std::string message) {
            int ignored = 0;
            Count(ignored);
            errors.push_back(message);
        });
    }

private:
    void Count(int& counter) {
        ++counter;
        if (std::this_thread::get_id() != _mainThread || !Engine::Runtime::Current().Loop().InFrame())
            ++outsideTheFrameLoop;
    }
    std::thread::id _mainThread = std::this_thread::get_id();
};

// A headless engine on the test clips (tests/data). By default the players wait for
// their decoder, so that what they show follows the stepped clock exactly.
class VideoFixture : public TestSupport::EngineFixture {
protected:
    std::filesystem::path ResourcesRoot() override { return VL_TEST_DATA_DIR; }

    void SetUp() override {
        EngineFixture::SetUp();
        settings = &Runtime().Attach(std::make_unique<Engine::VideoSettings>());
        settings->waitForDecoder = true;
    }

    void TearDown() override {
        EXPECT_EQ(events.outsideTheFrameLoop, 0) << "every event comes on the main thread inside a frame";
        EngineFixture::TearDown();
        // Closed decoders end by themselves; let them, so that nothing runs past the test.
        // Joined, not only finished: a thread never joined is a leak to the thread sanitiser.
        Engine::DecoderWorkers::JoinAll(std::chrono::seconds(5));
    }

    Engine::VideoPlayer& MakePlayer(const std::string& clip = {}) {
        auto* player = World().CreateObject("video")->AddComponent<Engine::VideoPlayer>();
        if (!clip.empty()) player->SetClip(Runtime().GetResources().Load<Engine::VideoClip>(clip));
        events.Watch(*player);
        return *player;
    }

    // A player on an http(s) address.
    Engine::VideoPlayer& UrlPlayer(const std::string& url) {
        Engine::VideoPlayer& player = MakePlayer();
        player.SetSource(Engine::VideoSource::Url);
        player.SetUrl(url);
        return player;
    }

    static bool WaitFor(const std::function<bool()>& condition, double seconds) {
        return TestSupport::WaitFor(condition, seconds);
    }

    // Steps frames until the condition holds, pausing briefly between them so that
    // background work can progress; false after `seconds` of wall time.
    bool StepUntil(const std::function<bool()>& condition, double seconds) {
        return WaitFor(
            [&] {
                Step();
                return condition();
            },
            seconds);
    }

    Engine::VideoSettings* settings = nullptr;
    PlayerEvents events;
};

}  // namespace VideoTests
