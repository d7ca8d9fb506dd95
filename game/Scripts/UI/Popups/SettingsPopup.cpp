/*
 * Connects three switches to the persisted music, sound-effect and vibration settings for as long
 * as the popup is open. Load finds the switches, OnOpen binds each to its setting, and OnClose
 * unbinds them; showing and flipping the values is left to the switches.
 */
#include "game/Scripts/UI/Popups/SettingsPopup.h"

#include "game/Scripts/Data/Prefs.h"
#include "game/Scripts/Infrastructure/Services/Audio/IAudioService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Popups/SwitchableButton.h"
#include "game/Scripts/UI/WindowBase/WindowControls.h"

namespace Scripts::UI::Popups {

using Infrastructure::Services::DiContainer;
using Infrastructure::Services::Audio::IAudioService;
using Infrastructure::Services::Audio::SoundEffectType;

void SettingsPopup::Load(const Engine::TemplateFields& fields) {
    SimplePopup::Load(fields);
    _musicButton = WindowBase::WindowControls::Required<SwitchableButton>(fields, "musicButton");
    _soundsButton = WindowBase::WindowControls::Required<SwitchableButton>(fields, "soundsButton");
    _vibrationButton = WindowBase::WindowControls::Required<SwitchableButton>(fields, "vibrationButton");
}

void SettingsPopup::OnOpen() {
    // Each switch gets the live setting itself, not just its current value, so that it can both
    // flip it and follow it.
    _musicButton->Setup(Data::Prefs::MusicEnabled());
    _soundsButton->Setup(Data::Prefs::SoundEffectsEnabled());
    _vibrationButton->Setup(Data::Prefs::VibrationEnabled());
    // Fetched on opening, because the click sound of the close buttons plays through it.
    _audio = DiContainer::Get<IAudioService>();
}

void SettingsPopup::OnClose() {
    _musicButton->Cleanup();
    _soundsButton->Cleanup();
    _vibrationButton->Cleanup();
}

void SettingsPopup::OnCloseButtonClicked() { _audio->PlayOnce(SoundEffectType::ButtonClick); }

}  // namespace Scripts::UI::Popups
