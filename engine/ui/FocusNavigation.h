#pragma once
#include "engine/core/Event.h"
#include "engine/render/Renderer.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/FocusOrder.h"
#include "engine/ui/UITree.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

namespace Engine {

class Component;
class IFocusTarget;
class Painter;
class Runtime;
class SceneObject;

// The keyboard's and game controllers' way through the UI. Of the focus targets a pointer
// could reach now (not under a popup, a disabled button or a hidden one), one has focus:
// the arrow keys, a pad's D-pad and left stick move it to the nearest one that way, Tab and
// Shift+Tab through them in reading order; Enter, Space and a pad's A press it; a pad's
// Start presses the reachable button marked as the menu's. A screen or popup that opens
// gives focus to its first control; when it closes the focus goes back where it was.
// The focused control is outlined while keys or pads are in use; a mouse or finger press
// hides the outline until a key or pad is used again, and the first key after that only
// shows it. Nothing reacts while full-screen content of another party covers the game.
class FocusNavigation {
public:
    enum class Move {
        Up,
        Down,
        Left,
        Right,
        Next,
        Previous
    };
    // Above the scene's UI, below the ads.
    static constexpr int OutlineLayer = 10;

    static FocusNavigation& Of(Runtime& runtime);

    explicit FocusNavigation(Runtime& runtime);
    ~FocusNavigation();
    FocusNavigation(const FocusNavigation&) = delete;
    FocusNavigation& operator=(const FocusNavigation&) = delete;

    // The control with focus now (after the screens opened so far had their turn); null if none.
    Component* Focused();
    bool OutlineShown() const { return _outline; }
    // Where the outline is drawn now (design pixels, y down); empty when it is not drawn.
    std::optional<RectF> OutlineRect();
    // `target` must be an IFocusTarget; null takes the focus away.
    void Focus(Component* target);
    void MoveFocus(Move move);

    // A screen or popup under `root` opened: its first reachable control takes the focus
    // (once it has one, if nothing opened later has); the focus before is kept for CloseScope.
    void OpenScope(SceneObject& root);
    // It closed: a focus inside it, or none, goes back to where it was before it opened.
    void CloseScope(SceneObject& root);

private:
    struct Scope {
        WeakRef<SceneObject> root;
        WeakRef<Component> previous;
        bool resolved = false;  // its first control had the focus
    };
    struct Candidate {
        Component* component;
        IFocusTarget* target;
        RectF screen;
    };
    struct Stick {
        int x = 0, y = 0;  // -1, 0 or 1 per axis
    };

    void OnRawEvent(const SDL_Event& event);
    void OnKey(const SDL_KeyboardEvent& key);
    void OnPadButton(const SDL_ControllerButtonEvent& button);
    void OnStick(const SDL_ControllerAxisEvent& axis);
    void OnMenu();
    void Press(std::int64_t source);
    void Release(std::int64_t source, bool completed);
    // Collects the reachable controls and gives the focus to a screen that opened; true
    // when it did.
    bool Settle();
    int IndexOfFocused() const;
    float OutlineRadius() const;  // design pixels
    void Draw(Painter& painter);

    Runtime& _runtime;
    Renderer::LayerId _layer = 0;
    WeakRef<Component> _focused;
    bool _outline = false;
    std::vector<Scope> _scopes;                           // in the order they opened
    std::map<std::int64_t, WeakRef<Component>> _presses;  // by key or pad: what took the press
    std::map<SDL_JoystickID, Stick> _sticks;
    std::vector<Candidate> _candidates;  // reachable, in reading order, as of the last Settle
    std::vector<UINode> _nodes;
};

}  // namespace Engine
