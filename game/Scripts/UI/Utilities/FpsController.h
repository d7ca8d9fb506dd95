#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Label;
}

namespace Scripts::UI::Utilities {

// Shows the measured frame rate ("fps: 60") in the label on its object, refreshed about
// once a second of unscaled time.
class FpsController : public Engine::Component {
protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Label* _text = nullptr;  // on this object
    float _elapsedTime = 0;          // unscaled seconds since the last report
    int _frameCount = 0;             // frames since the last report
};

}  // namespace Scripts::UI::Utilities
