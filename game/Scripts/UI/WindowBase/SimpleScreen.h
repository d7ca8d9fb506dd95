#pragma once
#include "game/Scripts/UI/WindowBase/ISimpleWindow.h"
#include "game/Scripts/UI/WindowBase/Screen.h"

namespace Scripts::UI::WindowBase {

class SimpleScreen : public Screen, public ISimpleWindow {
public:
    void Open() final {
        OpenScreen();
        OnOpen();
    }

protected:
    // Runs after the screen is active.
    virtual void OnOpen() {}
};

}  // namespace Scripts::UI::WindowBase
