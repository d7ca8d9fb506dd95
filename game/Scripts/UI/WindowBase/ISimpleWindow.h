#pragma once

namespace Scripts::UI::WindowBase {

// A window opened without data.
class ISimpleWindow {
public:
    virtual ~ISimpleWindow() = default;
    virtual void Open() = 0;
};

}  // namespace Scripts::UI::WindowBase
