/*
 * Counts frames over windows of just over one second and writes the count to the label. It uses
 * unscaled time, so slowing or stopping the game clock does not change the reading.
 */
#include "game/Scripts/UI/Utilities/FpsController.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

#include <fmt/format.h>

namespace Scripts::UI::Utilities {

void FpsController::Awake() { _text = Object().GetComponent<Engine::Label>(); }

void FpsController::Update() {
    _elapsedTime += Engine::Time::UnscaledDeltaTime();
    if (_elapsedTime > 1.0f) {
        if (_text) _text->SetText(fmt::format("fps: {}", _frameCount));
        _elapsedTime = 0;
        _frameCount = 1;  // this frame opens the next window
    } else {
        ++_frameCount;
    }
}

}  // namespace Scripts::UI::Utilities
