/*
 * Funnels a click and the end of a drag into one path, so listeners of Tapped run when this screen
 * is already inactive.
 */
#include "game/Scripts/UI/Screens/TapToStartScreen.h"

namespace Scripts::UI::Screens {

void TapToStartScreen::OnTapped() {
    Close();
    Tapped.Invoke();
}

void TapToStartScreen::OnPointerClick(const Engine::PointerEventData&) { OnTapped(); }

void TapToStartScreen::OnEndDrag(const Engine::PointerEventData&) { OnTapped(); }

}  // namespace Scripts::UI::Screens
