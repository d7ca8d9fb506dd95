#pragma once
#include "engine/scene/Component.h"

#include <functional>

namespace Scripts::UI::Animator {

// Animates a popup's opening and closing; on the popup's own object.
class PopupAnimator : public Engine::Component {
public:
    // Start the animation; the callback (if set) runs once it has finished.
    virtual void Open(std::function<void()> onOpened) = 0;
    virtual void Close(std::function<void()> onClosed) = 0;
};

}  // namespace Scripts::UI::Animator
