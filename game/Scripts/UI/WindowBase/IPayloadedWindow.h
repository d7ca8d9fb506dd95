#pragma once

namespace Scripts::UI::WindowBase {

// A window opened with one value.
template <typename TPayload>
class IPayloadedWindow {
public:
    virtual ~IPayloadedWindow() = default;
    virtual void Open(TPayload payload) = 0;
};

}  // namespace Scripts::UI::WindowBase
