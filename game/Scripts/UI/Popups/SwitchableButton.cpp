/*
 * Keeps a button, its image and one live setting in step. A click changes the setting alone, and
 * the setting's change event then repaints the image, so a change made elsewhere is shown by the
 * same path. The binding lasts from Setup to Cleanup, and _liveBool is non-null only in between.
 */
#include "game/Scripts/UI/Popups/SwitchableButton.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Data/Live/LiveBool.h"
#include "game/Scripts/Infrastructure/Services/Audio/IAudioService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"

namespace Scripts::UI::Popups {

using Infrastructure::Services::DiContainer;
using Infrastructure::Services::Audio::IAudioService;
using Infrastructure::Services::Audio::SoundEffectType;

void SwitchableButton::Awake() {
    _image = Object().GetComponent<Engine::Image>();
    _button = Object().GetComponent<Engine::Button>();
    // Checked once here, so the other methods use both pointers without a test; Awake must
    // therefore run before Setup.
    if (!_image || !_button)
        throw Engine::NullReferenceError("'" + Object().Name() + "' needs a Button and an Image for its switch");
}

void SwitchableButton::Setup(Data::Live::LiveBool& liveBool) {
    // Bound again without a cleanup: one click still flips the setting once.
    Cleanup();
    _liveBool = &liveBool;
    // Paints the present value at once instead of waiting for the first change.
    ShowValue(liveBool.Value());
    _button->Clicked.Add(ClickDelegate());
    _liveBool->Changed.Add(ValueDelegate());
    _audio = DiContainer::Get<IAudioService>();
}

void SwitchableButton::Cleanup() {
    // Unbound already, or never bound: there is nothing to remove, which lets Setup call this
    // every time.
    if (!_liveBool) return;
    // The delegate is made anew, yet matches the one added because it binds the same method to the
    // same object.
    _button->Clicked.Remove(ClickDelegate());
    _liveBool->Changed.Remove(ValueDelegate());
    _liveBool = nullptr;
}

void SwitchableButton::OnClick() {
    // The click starts first, so it follows the new value of the sound switch.
    _audio->PlayOnce(SoundEffectType::ButtonClick);
    _liveBool->SetValue(!_liveBool->Value());
}

void SwitchableButton::LiveBool_OnChanged(bool value) { ShowValue(value); }

void SwitchableButton::ShowValue(bool value) { _image->SetColor(value ? EnabledColor : DisabledColor); }

}  // namespace Scripts::UI::Popups
