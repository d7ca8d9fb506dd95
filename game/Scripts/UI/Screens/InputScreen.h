#pragma once
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

namespace Engine {
class SceneObject;
}

namespace Scripts::UI::Screens {

// The hold-to-play input: reports pointer presses and releases anywhere on its area (which
// needs a pointer target) and shows the hint only while no pointer is down.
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

private:
    Engine::SceneObject* _holdToPlayText = nullptr;  // under this object
};

}  // namespace Scripts::UI::Screens
