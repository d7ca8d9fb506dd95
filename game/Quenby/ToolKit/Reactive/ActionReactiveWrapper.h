/*
 * Turns a pair of add and remove functions into a reactive action: subscribing calls the first,
 * disposing the returned handle calls the second with the same callback.
 */
#pragma once
#include "game/Quenby/ToolKit/Reactive/IReactiveAction.h"

#include <functional>

namespace Quenby::ToolKit {

// Adapts the add/remove pair of some other event (say, an Engine::Event).
template <typename... Args>
class ActionReactiveWrapper final : public IReactiveAction<Args...> {
public:
    using Edit = std::function<void(const Callback<Args...>&)>;
    ActionReactiveWrapper(Edit subscription, Edit unsubscription)
        : _subscription(std::move(subscription)), _unsubscription(std::move(unsubscription)) {}

    DisposableStruct SubscribeWithoutCancellationToken(Callback<Args...> action) override {
        _subscription(action);
        // The handle carries its own copies of both, so it can still unsubscribe after this
        // wrapper is gone.
        return DisposableStruct::CallBackOnDispose(
            [unsubscription = _unsubscription, action = std::move(action)] { unsubscription(action); });
    }

private:
    Edit _subscription;
    Edit _unsubscription;
};

}  // namespace Quenby::ToolKit
