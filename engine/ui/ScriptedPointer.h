#pragma once
#include "engine/core/Rect.h"

#include <cstdint>

namespace Engine {

class Runtime;
class UIRect;

// Scripted pointer input for tests and tools: each call queues the SDL event a real
// mouse or finger would send, at the window position of a design point, so it goes
// through the event pump, the letterbox and the pointer routing like real input.
// The events are handled in the input phase of the next frame.
class ScriptedPointer {
public:
    explicit ScriptedPointer(Runtime& runtime);

    void Press(Vec2 design);
    void MoveTo(Vec2 design);
    void Release(Vec2 design);
    // Press and release at once: handled as a click in the next frame.
    void Click(Vec2 design);

    void FingerDown(std::int64_t finger, Vec2 design);
    void FingerUp(std::int64_t finger, Vec2 design);

    // The centre of a UI rectangle as it is on the canvas now.
    static Vec2 CenterOf(const UIRect& rect);

private:
    void PushMouse(std::uint32_t type, Vec2 design);
    void PushFinger(std::uint32_t type, std::int64_t finger, Vec2 design);
    Vec2 ToWindow(Vec2 design) const;
    std::uint32_t WindowId() const;

    Runtime& _runtime;
};

}  // namespace Engine
