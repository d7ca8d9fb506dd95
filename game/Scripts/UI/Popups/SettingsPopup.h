#pragma once
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "game/Scripts/UI/WindowBase/SimplePopup.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Audio {
class IAudioService;
}

namespace Scripts::UI::Popups {

class SwitchableButton;

// The music, sound-effect and vibration switches. Game time stops while it is open, and
// its close buttons and the device's back button close it with the click sound.
// Template fields: "musicButton", "soundsButton", "vibrationButton" (objects with a
// SwitchableButton), and the popup's "closeButtons".
class SettingsPopup : public WindowBase::SimplePopup {
public:
    void Load(const Engine::TemplateFields& fields) override;

protected:
    bool ShouldStopTime() const override { return true; }
    bool ShouldCloseOnBackButtonClicked() const override { return true; }
    void OnOpen() override;
    void OnClose() override;
    void OnCloseButtonClicked() override;

private:
    SwitchableButton* _musicButton = nullptr;      // under this object
    SwitchableButton* _soundsButton = nullptr;     // under this object
    SwitchableButton* _vibrationButton = nullptr;  // under this object
    Scripts::Infrastructure::Services::ServiceHandle<Infrastructure::Services::Audio::IAudioService> _audio;
};

}  // namespace Scripts::UI::Popups
