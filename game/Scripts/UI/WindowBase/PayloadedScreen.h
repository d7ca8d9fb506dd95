/*
 * Fixes the opening order for screens that need a value: the screen is activated first, then the
 * payload is moved on to the subclass's OnOpen.
 */
#pragma once
#include "game/Scripts/UI/WindowBase/IPayloadedWindow.h"
#include "game/Scripts/UI/WindowBase/Screen.h"

#include <utility>

namespace Scripts::UI::WindowBase {

template <typename TPayload>
class PayloadedScreen : public Screen, public IPayloadedWindow<TPayload> {
public:
    void Open(TPayload payload) final {
        OpenScreen();
        OnOpen(std::move(payload));
    }

protected:
    // Runs after the screen is active.
    virtual void OnOpen(TPayload payload) = 0;
};

}  // namespace Scripts::UI::WindowBase
