/*
 * Mirrors the stored coin count in a label, once on Setup and then on each change until Cleanup.
 */
#include "game/Scripts/UI/Screens/CoinsView.h"

#include "engine/ui/Label.h"
#include "game/Scripts/Data/Progress.h"
#include "game/Scripts/UI/WindowBase/WindowControls.h"

#include <string>

namespace Scripts::UI::Screens {

void CoinsView::Load(const Engine::TemplateFields& fields) {
    _coinsValueText = WindowBase::WindowControls::Required<Engine::Label>(fields, "coinsValueText");
}

void CoinsView::Setup() {
    // Set up twice without a cleanup still follows the coins once.
    Cleanup();
    _coins = &Data::Progress::Coins();
    // Fills the label straight away, before any change arrives.
    ShowCoins(_coins->Value());
    _coins->Changed.Add(ShowDelegate());
}

void CoinsView::Cleanup() {
    // The pointer doubles as the subscribed flag: null means there is nothing to remove.
    if (!_coins) return;
    _coins->Changed.Remove(ShowDelegate());
    _coins = nullptr;
}

void CoinsView::ShowCoins(int coins) { _coinsValueText->SetText(std::to_string(coins)); }

}  // namespace Scripts::UI::Screens
