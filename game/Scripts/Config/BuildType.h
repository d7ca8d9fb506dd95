#pragma once
#include <cstdint>

namespace Scripts::Config {

// Where the level list comes from.
enum class BuildType : std::int32_t {
    DownloadVideosOnStart = 0,   // a published list of links, downloaded at start-up; videos streamed
    GetVideosFromResources = 1,  // clips packed with the game
};

}  // namespace Scripts::Config
