#pragma once
#include "game/Scripts/Game/Videos/VideoData.h"

#include <string>

namespace Scripts::Game::Videos {

// A video streamed from an address.
class OnlineVideoData : public VideoData {
public:
    explicit OnlineVideoData(std::string url) : _url(std::move(url)) {}
    const std::string& Url() const { return _url; }

private:
    std::string _url;
};

}  // namespace Scripts::Game::Videos
