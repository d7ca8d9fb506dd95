#pragma once
#include "engine/video/VideoClip.h"
#include "game/Scripts/Game/Videos/VideoData.h"

#include <memory>
#include <string>

namespace Scripts::Game::Videos {

// A video clip packed with the game. Made from its resource path, the clip is opened and
// probed only when it is first asked for (when its level is entered), so that a long list
// of levels costs nothing at start-up.
class OfflineVideoData : public VideoData {
public:
    explicit OfflineVideoData(std::shared_ptr<Engine::VideoClip> videoClip) : _videoClip(std::move(videoClip)) {}
    explicit OfflineVideoData(std::string resourcePath) : _resourcePath(std::move(resourcePath)) {}

    // Loads the clip the first time: an error naming the file when it holds no playable
    // video, a null-reference error when it is gone.
    const std::shared_ptr<Engine::VideoClip>& VideoClip() const;

private:
    std::string _resourcePath;
    mutable std::shared_ptr<Engine::VideoClip> _videoClip;
};

}  // namespace Scripts::Game::Videos
