#pragma once

namespace Engine {

// A component that can take the keyboard's and game controllers' focus (a button, a
// switch, a hold area). The focus goes to it by the arrow keys, Tab and a pad's D-pad or
// left stick; the press key (Enter, Space, a pad's A) then presses and releases it.
class IFocusTarget {
public:
    virtual ~IFocusTarget() = default;

    // Whether it takes focus now (a disabled button does not).
    virtual bool AcceptsFocus() const = 0;
    // The press key went down while it had focus.
    virtual void OnFocusDown() = 0;
    // That key went up (`completed`), or its pad went away (not `completed`). Every down
    // is followed by one up, even if the focus moved away in between.
    virtual void OnFocusUp(bool completed) = 0;
    // Whether the focus is marked around it; an area the size of the screen says what it
    // does with its own hint instead.
    virtual bool ShowsFocusOutline() const { return true; }
};

}  // namespace Engine
