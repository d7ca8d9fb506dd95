#pragma once

namespace Scripts::Infrastructure::Services::Audio {

// Values are fixed: authored data stores them as numbers.
enum class MusicType {
    RoadNoise = 0,
};

}  // namespace Scripts::Infrastructure::Services::Audio
