#pragma once

namespace Scripts::Infrastructure::Services::Audio {

// Values are fixed: authored data stores them as numbers, and 1 and 2 are retired.
enum class SoundEffectType {
    ButtonClick = 0,
    Lose = 3,
    Win = 4,
};

}  // namespace Scripts::Infrastructure::Services::Audio
