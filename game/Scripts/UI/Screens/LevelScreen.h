#pragma once
#include "engine/core/Event.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "game/Scripts/UI/WindowBase/PayloadedScreen.h"

#include <memory>

namespace Engine {
class Button;
class Label;
class Slider;
}  // namespace Engine
namespace Scripts::Infrastructure::Services::Audio {
class IAudioService;
}
namespace Scripts::UI::Popups {
class SettingsPopup;
}

namespace Scripts::UI::Screens {

class CoinsView;
class IVideoProgress;

// The hold-to-play level's screen, opened with the level number: "LEVEL n", the coins,
// the video's progress, a restart button the game controller shows and hides, and a
// settings button. While open it follows the video's progress and the coins.
// Template fields: "levelText" (Label), "restartButton" (Button), "progressSlider"
// (Slider), "coinsView" (CoinsView), "settingsButton" (Button, optional): objects under
// this one with that component.
class LevelScreen : public WindowBase::PayloadedScreen<int> {
public:
    static constexpr const char* LevelTextPattern = "LEVEL {0}";

    Engine::Event<> RestartButtonClicked;

    void EnableRestartButton();
    void DisableRestartButton();
    // Plays the click, then opens the settings popup; the layout's settings button does it.
    void OnSettingsButtonClicked();

    void Load(const Engine::TemplateFields& fields) override;

protected:
    bool MakeTopOnLoad() const override { return true; }
    void OnSetup() override;
    void OnOpen(int level) override;
    void OnClose() override;

private:
    void OnRestartButtonClicked();
    void VideoProgress_OnProgressChanged(float progress);
    Engine::Delegate<void(float)> ProgressDelegate() {
        return Engine::Delegate<void(float)>::Bind<&LevelScreen::VideoProgress_OnProgressChanged>(this);
    }

    Engine::Label* _levelText = nullptr;        // under this object
    Engine::Button* _restartButton = nullptr;   // under this object
    Engine::Slider* _progressSlider = nullptr;  // under this object
    CoinsView* _coinsView = nullptr;            // under this object
    Engine::Button* _settingsButton = nullptr;  // under this object, or none
    Scripts::Infrastructure::Services::ServiceHandle<Infrastructure::Services::Audio::IAudioService> _audio;
    Popups::SettingsPopup* _settingsPopup = nullptr;  // a window: lives as long as this one
    IVideoProgress* _videoProgress = nullptr;         // the video screen: lives as long as this one
};

}  // namespace Scripts::UI::Screens
