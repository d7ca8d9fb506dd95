#pragma once

namespace Scripts::Game::Videos {

// A level's video. Exactly two kinds exist, OnlineVideoData and OfflineVideoData;
// consumers tell them apart by kind and refuse any other.
class VideoData {
public:
    virtual ~VideoData() = default;

protected:
    VideoData() = default;
};

}  // namespace Scripts::Game::Videos
