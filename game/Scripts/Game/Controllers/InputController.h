#pragma once

namespace Scripts::UI::Screens {
class InputScreen;
class VideoScreen;
}  // namespace Scripts::UI::Screens

namespace Scripts::Game::Controllers {

// Hold to play: while the input screen is held the video plays, and a release pauses it.
class InputController {
public:
    // Fails when a screen is missing.
    InputController();

    // From now on presses and releases drive the video.
    void StartGame();
    // They no longer do. Safe to call more than once; must be called before this dies
    // while the screens live.
    void Cleanup();

private:
    void InputScreen_OnPointedDown();
    void InputScreen_OnPointedUp();

    UI::Screens::InputScreen* _inputScreen;  // a window: lives as long as the scene
    UI::Screens::VideoScreen* _videoScreen;  // a window: lives as long as the scene
};

}  // namespace Scripts::Game::Controllers
