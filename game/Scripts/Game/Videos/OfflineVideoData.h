/*
 * Carries a shared clip to whoever plays the level's video.
 */
#pragma once
#include "engine/video/VideoClip.h"
#include "game/Scripts/Game/Videos/VideoData.h"

#include <memory>

namespace Scripts::Game::Videos {

// A video clip packed with the game.
class OfflineVideoData : public VideoData {
public:
    explicit OfflineVideoData(std::shared_ptr<Engine::VideoClip> videoClip) : _videoClip(std::move(videoClip)) {}
    // The reference points into this object; copy the pointer to keep the clip beyond its life.
    const std::shared_ptr<Engine::VideoClip>& VideoClip() const { return _videoClip; }

private:
    std::shared_ptr<Engine::VideoClip> _videoClip;
};

}  // namespace Scripts::Game::Videos
