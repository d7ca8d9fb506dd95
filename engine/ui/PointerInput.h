#pragma once
#include "engine/core/Event.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerOverlay.h"
#include "engine/ui/UITree.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

namespace Engine {

class Component;
class Runtime;
class SceneObject;

// Turns the platform's mouse and touch events into pointer events on the UI: each press
// goes to the topmost pointer target under it (later siblings and higher layers on top),
// then up, click and end of drag follow that press. Window coordinates go through the
// renderer's letterbox to design pixels. Reads SDL events from the event pump, so
// scripted input (ScriptedPointer) takes exactly the path of real input.
// Overlays (IPointerOverlay) are asked before the UI, the one added last first.
class PointerInput {
public:
    // Design pixels a pressed pointer must move before it counts as dragging.
    static constexpr float DragThreshold = 12;

    static PointerInput& Of(Runtime& runtime);

    explicit PointerInput(Runtime& runtime);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // The topmost pointer target under a design point now; null if none.
    SceneObject* HitTest(Vec2 design) const;
    int PressedCount() const { return static_cast<int>(_pressed.size()); }

    // The overlay must be removed before it dies; a press it holds then ends unseen.
    void AddOverlay(IPointerOverlay& overlay);
    void RemoveOverlay(IPointerOverlay& overlay);

private:
    struct Press {
        PointerEventData data;
        WeakRef<Component> up;
        WeakRef<Component> click;
        WeakRef<Component> drag;
        IPointerOverlay* overlay = nullptr;  // took the press; the UI gets none of it
    };

    void OnRawEvent(const SDL_Event& event);
    Vec2 ToDesign(float windowX, float windowY) const;
    void Down(std::int64_t id, Vec2 position);
    void Move(std::int64_t id, Vec2 position);
    void Up(std::int64_t id, Vec2 position);

    Runtime& _runtime;
    Event<const SDL_Event&>::Handler _handler;
    std::map<std::int64_t, Press> _pressed;
    std::vector<IPointerOverlay*> _overlays;
    mutable std::vector<UINode> _nodes;
};

}  // namespace Engine
