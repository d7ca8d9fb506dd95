#pragma once
#include "engine/core/Delegate.h"
#include "engine/scene/Component.h"

namespace Engine {
class Label;
}
namespace Scripts::Data::Live {
class LiveInt;
}

namespace Scripts::UI::Screens {

// The coin counter of the level screen: shows the player's coins and follows them between
// Setup and Cleanup. Cleanup must run before the view dies (closing the level screen does).
// Template field: "coinsValueText" (an object with a Label).
class CoinsView : public Engine::Component {
public:
    // Shows the current coins and follows their changes.
    void Setup();
    // Stops following; the text keeps the last value shown.
    void Cleanup();

    void Load(const Engine::TemplateFields& fields) override;

private:
    void ShowCoins(int coins);
    Engine::Delegate<void(int)> ShowDelegate() {
        return Engine::Delegate<void(int)>::Bind<&CoinsView::ShowCoins>(this);
    }

    Engine::Label* _coinsValueText = nullptr;  // under this object
    Data::Live::LiveInt* _coins = nullptr;     // Progress.Coins while set up; lives for the process
};

}  // namespace Scripts::UI::Screens
