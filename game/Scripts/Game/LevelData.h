#pragma once
#include "game/Scripts/Game/Videos/VideoData.h"

#include <memory>

namespace Scripts::Game {

// One game's level: the number as stored (not wrapped to the level list) and the video
// of the wrapped level.
class LevelData {
public:
    LevelData(int level, std::shared_ptr<Videos::VideoData> videoData)
        : _level(level), _videoData(std::move(videoData)) {}

    int Level() const { return _level; }
    const std::shared_ptr<Videos::VideoData>& VideoData() const { return _videoData; }

private:
    int _level;
    std::shared_ptr<Videos::VideoData> _videoData;
};

}  // namespace Scripts::Game
