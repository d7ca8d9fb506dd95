#pragma once
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

union SDL_Event;

namespace Engine {
class EventPump;
class SceneObject;
}  // namespace Engine

namespace Scripts::UI::Screens {

// The hold-to-play input: reports pointer presses and releases anywhere on its area (which
// needs a pointer target), and presses and releases of the space bar as the same events;
// shows the hint only while nothing holds it.
// Template field: "holdToPlayText" { "ref": path } (the object holding the hint).
class InputScreen : public WindowBase::SimpleScreen,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler {
public:
    Engine::Event<> PointerDown;
    Engine::Event<> PointerUp;

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    // On a desktop the space bar holds too, while the screen is open.
    void OnKeyEvent(const SDL_Event& event);
    Engine::Delegate<void(const SDL_Event&)> KeyDelegate() {
        return Engine::Delegate<void(const SDL_Event&)>::Bind<&InputScreen::OnKeyEvent>(this);
    }
    void Hold();
    void Release();

    Engine::SceneObject* _holdToPlayText = nullptr;  // under this object
    Engine::EventPump* _pump = nullptr;              // while open
    bool _spaceHeld = false;
};

}  // namespace Scripts::UI::Screens
