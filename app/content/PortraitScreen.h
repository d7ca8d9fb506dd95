#pragma once

namespace App::Content {

// The game's screen: portrait, in pixels. Clips are made to fit it.
constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 1920;

}  // namespace App::Content
