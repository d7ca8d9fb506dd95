/*
 * Lets a caller close a screen or a popup without knowing which it is.
 */
#pragma once

namespace Scripts::UI::WindowBase {

class IWindow {
public:
    virtual ~IWindow() = default;
    virtual void Close() = 0;
};

}  // namespace Scripts::UI::WindowBase
