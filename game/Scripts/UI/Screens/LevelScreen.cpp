/*
 * Shows the state of a level and passes on what the player clicks. Load finds the controls,
 * OnSetup subscribes to the buttons, and OnOpen binds the parts that follow live values: the
 * slider to the video screen's progress and the coins view to the coins. OnClose undoes those live
 * bindings only. A click plays its sound, then either raises RestartButtonClicked for the listener
 * or opens the settings popup.
 */
#include "game/Scripts/UI/Screens/LevelScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/Infrastructure/Services/Audio/IAudioService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/UI/Popups/SettingsPopup.h"
#include "game/Scripts/UI/Screens/CoinsView.h"
#include "game/Scripts/UI/WindowBase/WindowControls.h"
#include "game/Scripts/UI/Screens/VideoScreen.h"
#include "game/Scripts/UI/System/UISystem.h"

#include <fmt/format.h>

namespace Scripts::UI::Screens {

using Infrastructure::Services::DiContainer;
using Infrastructure::Services::Audio::IAudioService;
using Infrastructure::Services::Audio::SoundEffectType;

void LevelScreen::Load(const Engine::TemplateFields& fields) {
    _levelText = WindowBase::WindowControls::Required<Engine::Label>(fields, "levelText");
    _restartButton = WindowBase::WindowControls::Required<Engine::Button>(fields, "restartButton");
    _progressSlider = WindowBase::WindowControls::Required<Engine::Slider>(fields, "progressSlider");
    _coinsView = WindowBase::WindowControls::Required<CoinsView>(fields, "coinsView");
    // Null when the layout has no such button, which OnSetup allows for; the controls above are
    // required.
    _settingsButton = fields.ComponentRef<Engine::Button>("settingsButton");
}

void LevelScreen::OnSetup() {
    _settingsPopup = System::UISystem::Get<Popups::SettingsPopup>();
    // OnClose does not remove the click subscriptions, so they hold from one opening to the next.
    _restartButton->Clicked.Add(Engine::Delegate<void()>::Bind<&LevelScreen::OnRestartButtonClicked>(this));
    if (_settingsButton)
        _settingsButton->Clicked.Add(Engine::Delegate<void()>::Bind<&LevelScreen::OnSettingsButtonClicked>(this));
}

void LevelScreen::OnOpen(int level) {
    _audio = DiContainer::Get<IAudioService>();
    // Opened again while open: still one subscription.
    if (_videoProgress) _videoProgress->ProgressChanged().Remove(ProgressDelegate());
    // Kept only as an IVideoProgress: this screen needs how far the video is and nothing else of
    // the video screen.
    _videoProgress = System::UISystem::Get<VideoScreen>();
    // Starts the slider at the present progress, so it is right before the first change event.
    _progressSlider->SetValue(_videoProgress->Progress());
    _videoProgress->ProgressChanged().Add(ProgressDelegate());
    // The pattern is parsed at run time, as fmt::runtime skips the compile-time check; level 7
    // gives "LEVEL 7".
    _levelText->SetText(fmt::format(fmt::runtime(LevelTextPattern), level));
    // Every opening starts with the button hidden, until EnableRestartButton is called.
    DisableRestartButton();
    _coinsView->Setup();
}

void LevelScreen::OnClose() {
    // Null unless the screen was opened, so closing it twice removes nothing the second time.
    if (_videoProgress) _videoProgress->ProgressChanged().Remove(ProgressDelegate());
    _videoProgress = nullptr;
    _coinsView->Cleanup();
}

// Switches the button's whole object, so it appears and disappears instead of merely ignoring
// clicks.
void LevelScreen::EnableRestartButton() { _restartButton->Object().SetActive(true); }

void LevelScreen::DisableRestartButton() { _restartButton->Object().SetActive(false); }

void LevelScreen::VideoProgress_OnProgressChanged(float progress) { _progressSlider->SetValue(progress); }

void LevelScreen::OnRestartButtonClicked() {
    _audio->PlayOnce(SoundEffectType::ButtonClick);
    RestartButtonClicked.Invoke();
}

void LevelScreen::OnSettingsButtonClicked() {
    _audio->PlayOnce(SoundEffectType::ButtonClick);
    _settingsPopup->Open();
}

}  // namespace Scripts::UI::Screens
