#pragma once
#include "engine/platform/Display.h"
#include "engine/scene/Component.h"

namespace Engine {
class UIRect;
}

namespace Scripts::UI::Utilities {

// Keeps its UI rectangle on the part of the display that notches, rounded corners and
// system bars leave free, by setting the rectangle's anchors to the display's safe area.
class SafeArea : public Engine::Component {
protected:
    void Awake() override;
    void Update() override;

private:
    void Refresh();

    int _screenWidth = 0;   // pixels
    int _screenHeight = 0;  // pixels
    Engine::RectF _safeArea;
    Engine::UIRect* _rect = nullptr;  // on this object
};

}  // namespace Scripts::UI::Utilities
