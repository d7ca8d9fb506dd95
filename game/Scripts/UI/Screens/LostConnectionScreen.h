#pragma once
#include "game/Scripts/UI/WindowBase/PayloadedScreen.h"

#include <functional>

namespace Engine {
class Button;
}

namespace Scripts::UI::Screens {

// Tells the player the network failed and offers a retry; the payload is what the
// retry does. The retry button is subscribed only while the screen is open.
// Template field: "retryButton" { "ref": path }.
class LostConnectionScreen : public WindowBase::PayloadedScreen<std::function<void()>> {
public:
    void Load(const Engine::TemplateFields& fields) override;

protected:
    bool MakeTopOnLoad() const override { return true; }
    void OnOpen(std::function<void()> onRetry) override;
    void OnClose() override;

private:
    void RetryHandler();
    Engine::Delegate<void()> RetryDelegate() {
        return Engine::Delegate<void()>::Bind<&LostConnectionScreen::RetryHandler>(this);
    }

    Engine::Button* _retryButton = nullptr;  // under this object
    std::function<void()> _onRetry;
};

}  // namespace Scripts::UI::Screens
