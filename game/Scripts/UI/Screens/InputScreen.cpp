#include "game/Scripts/UI/Screens/InputScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

namespace Scripts::UI::Screens {

void InputScreen::Load(const Engine::TemplateFields& fields) {
    _holdToPlayText = fields.Object("holdToPlayText");
    if (!_holdToPlayText) fields.Fail("holdToPlayText", "missing field");
}

void InputScreen::OnOpen() { _holdToPlayText->SetActive(true); }

void InputScreen::OnPointerDown(const Engine::PointerEventData&) {
    _holdToPlayText->SetActive(false);
    PointerDown.Invoke();
}

void InputScreen::OnPointerUp(const Engine::PointerEventData&) {
    _holdToPlayText->SetActive(true);
    PointerUp.Invoke();
}

}  // namespace Scripts::UI::Screens
