#pragma once
#include "engine/core/Delegate.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

#include <memory>

namespace Engine {
class Button;
class Image;
}  // namespace Engine
namespace Scripts::Data::Live {
class LiveBool;
}
namespace Scripts::Infrastructure::Services::Audio {
class IAudioService;
}

namespace Scripts::UI::Popups {

// A switch bound to one persisted setting: a click plays the click sound and flips the
// setting, and the button's image is tinted white while the setting is on and grey while
// it is off, whoever changes it. Needs a Button and an Image on its own object.
class SwitchableButton : public Engine::Component {
public:
    inline static const Engine::Color EnabledColor{1, 1, 1, 1};
    inline static const Engine::Color DisabledColor{0.5f, 0.5f, 0.5f, 1};

    // Binds to the setting and goes live. The setting must outlive the binding.
    void Setup(Data::Live::LiveBool& liveBool);
    // Stops listening to the click and the setting.
    void Cleanup();

protected:
    void Awake() override;

private:
    void OnClick();
    void LiveBool_OnChanged(bool value);
    void ShowValue(bool value);
    Engine::Delegate<void()> ClickDelegate() {
        return Engine::Delegate<void()>::Bind<&SwitchableButton::OnClick>(this);
    }
    Engine::Delegate<void(bool)> ValueDelegate() {
        return Engine::Delegate<void(bool)>::Bind<&SwitchableButton::LiveBool_OnChanged>(this);
    }

    Engine::Image* _image = nullptr;    // on this object
    Engine::Button* _button = nullptr;  // on this object
    Scripts::Infrastructure::Services::ServiceHandle<Infrastructure::Services::Audio::IAudioService> _audio;
    Data::Live::LiveBool* _liveBool = nullptr;  // while bound
};

}  // namespace Scripts::UI::Popups
