#pragma once
#include "engine/loop/FrameLoop.h"
#include "engine/platform/ScriptedKeys.h"
#include "engine/ui/InputScript.h"
#include "engine/ui/ScriptedPointer.h"

#include <cstddef>
#include <memory>

namespace Engine {

class Runtime;

// Plays an input script into the runtime: in each frame's input phase, every event whose
// time has come is queued as the platform event a real mouse or keyboard would send (the
// left button for pointers), so it reaches the game through the event pump, the letterbox
// and the pointer routing exactly as real input does, windowed or headless. Network events
// force the device's reachability.
class InputScriptPlayer {
public:
    // Starts the player and attaches it to the runtime; the renderer, if any, must be
    // started first so that canvas points map onto the window.
    static InputScriptPlayer& Start(Runtime& runtime, InputScript script);

    InputScriptPlayer(Runtime& runtime, InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

private:
    void QueueDueEvents();

    Runtime& _runtime;
    InputScript _script;
    ScriptedPointer _pointer;
    ScriptedKeys _keys;
    std::size_t _next = 0;
    FrameLoop::HookId _hook = 0;
};

}  // namespace Engine
