#pragma once
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

namespace Scripts::UI::Screens {

// Waits for a tap anywhere on its area (a click or the end of a drag): the screen closes,
// then Tapped is raised. Its area needs a pointer target (a transparent image serves).
class TapToStartScreen : public WindowBase::SimpleScreen,
                         public Engine::IPointerClickHandler,
                         public Engine::IEndDragHandler {
public:
    Engine::Event<> Tapped;

    // Does what a tap does.
    void OnTapped();

    void OnPointerClick(const Engine::PointerEventData& data) override;
    void OnEndDrag(const Engine::PointerEventData& data) override;
};

}  // namespace Scripts::UI::Screens
