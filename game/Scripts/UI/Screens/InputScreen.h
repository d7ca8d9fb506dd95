#pragma once
#include "engine/core/Event.h"
#include "engine/ui/FocusTarget.h"
#include "engine/ui/PointerHandlers.h"
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

#include <SDL.h>

#include <cstdint>
#include <set>

namespace Engine {
class EventPump;
class SceneObject;
}  // namespace Engine

namespace Scripts::UI::Screens {

// The hold-to-play input: held while anything holds it, released when the last lets go.
// What holds: every pointer pressed on its area (which needs a pointer target), the press
// key while it has focus (Space or Enter, a pad's A; it takes the focus when it opens) and
// any pad's right trigger, wherever the focus is. PointerDown is raised when the first
// holds, PointerUp when the last lets go. Shows the hint only while nothing holds it.
// Template field: "holdToPlayText" { "ref": path } (the object holding the hint).
class InputScreen : public WindowBase::SimpleScreen,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IFocusTarget {
public:
    Engine::Event<> PointerDown;
    Engine::Event<> PointerUp;

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;

    bool AcceptsFocus() const override { return true; }
    void OnFocusDown() override;
    void OnFocusUp(bool completed) override;
    // Its hint says what the press key does.
    bool ShowsFocusOutline() const override { return false; }

    bool Held() const { return HolderCount() > 0; }

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void OnPadEvent(const SDL_Event& event);
    Engine::Delegate<void(const SDL_Event&)> PadDelegate() {
        return Engine::Delegate<void(const SDL_Event&)>::Bind<&InputScreen::OnPadEvent>(this);
    }
    int HolderCount() const { return static_cast<int>(_pointers.size() + _triggers.size()) + _focusPresses; }
    // Runs `change`, then raises PointerDown or PointerUp if it took the count from or to none.
    template <typename Change>
    void Update(Change change);

    Engine::SceneObject* _holdToPlayText = nullptr;  // under this object
    Engine::EventPump* _pump = nullptr;              // while open
    std::set<std::int64_t> _pointers;                // pointer ids pressed on the area
    std::set<SDL_JoystickID> _triggers;              // pads whose right trigger is down
    int _focusPresses = 0;                           // press keys down while focused
};

}  // namespace Scripts::UI::Screens
