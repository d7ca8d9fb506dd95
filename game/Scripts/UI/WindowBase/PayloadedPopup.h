#pragma once
#include "game/Scripts/UI/WindowBase/IPayloadedWindow.h"
#include "game/Scripts/UI/WindowBase/Popup.h"

#include <utility>

namespace Scripts::UI::WindowBase {

template <typename TPayload>
class PayloadedPopup : public Popup, public IPayloadedWindow<TPayload> {
public:
    void Open(TPayload payload) final {
        OpenPopup();
        OnOpen(std::move(payload));
    }

protected:
    // Runs right after the opening animation has started.
    virtual void OnOpen(TPayload payload) = 0;
};

}  // namespace Scripts::UI::WindowBase
