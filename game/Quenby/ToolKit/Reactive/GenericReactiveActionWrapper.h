#pragma once
#include "game/Quenby/ToolKit/Reactive/IReactiveAction.h"

namespace Quenby::ToolKit {

// A value-carrying action seen as one without a value. The typed action must outlive the
// wrapper's subscribing calls.
template <typename T>
class GenericReactiveActionWrapper final : public IReactiveAction<> {
public:
    explicit GenericReactiveActionWrapper(IReactiveAction<T>& genericReactiveAction)
        : _genericReactiveAction(&genericReactiveAction) {}

    DisposableStruct SubscribeWithoutCancellationToken(Callback<> action) override {
        return _genericReactiveAction->SubscribeWithoutCancellationToken(
            Callback<T>([action = std::move(action)](T) { action(); }));
    }

private:
    IReactiveAction<T>* _genericReactiveAction;
};

}  // namespace Quenby::ToolKit
