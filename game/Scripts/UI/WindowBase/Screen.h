#pragma once
#include "game/Scripts/UI/WindowBase/IWindow.h"
#include "game/Scripts/UI/WindowBase/Window.h"

namespace Scripts::UI::WindowBase {

// A window that opens and closes at once.
class Screen : public Window, public IWindow {
public:
    void Close() final { ForceClose(); }

protected:
    // Whether opening brings the screen above the other windows.
    virtual bool MakeTopOnLoad() const { return false; }
    void OpenScreen() { ForceOpen(MakeTopOnLoad()); }
};

}  // namespace Scripts::UI::WindowBase
