#pragma once
#include "game/Scripts/UI/WindowBase/ISimpleWindow.h"
#include "game/Scripts/UI/WindowBase/Popup.h"

namespace Scripts::UI::WindowBase {

class SimplePopup : public Popup, public ISimpleWindow {
public:
    void Open() final {
        OpenPopup();
        OnOpen();
    }

protected:
    // Runs right after the opening animation has started.
    virtual void OnOpen() {}
};

}  // namespace Scripts::UI::WindowBase
