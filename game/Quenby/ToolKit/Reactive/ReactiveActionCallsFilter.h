#pragma once
#include "game/Quenby/ToolKit/Reactive/IReactiveAction.h"

#include <functional>

namespace Quenby::ToolKit {

// Passes on the calls of a source action for which the condition, asked at every call, is
// false. The source must outlive the filter's subscribing calls; the subscriptions keep
// their own copy of the condition.
class ReactiveActionCallsFilter final : public IReactiveAction<> {
public:
    ReactiveActionCallsFilter(IReactiveAction<>& sourceAction, std::function<bool()> ignoreCallCondition)
        : _sourceAction(&sourceAction), _ignoreCallCondition(std::move(ignoreCallCondition)) {}

    DisposableStruct SubscribeWithoutCancellationToken(Callback<> action) override {
        return _sourceAction->SubscribeWithoutCancellationToken(
            [condition = _ignoreCallCondition, action = std::move(action)] { InvokeIf(condition, action); });
    }

private:
    static void InvokeIf(const std::function<bool()>& ignoreCallCondition, const Callback<>& action) {
        if (!ignoreCallCondition()) action();
    }

    IReactiveAction<>* _sourceAction;
    std::function<bool()> _ignoreCallCondition;
};

}  // namespace Quenby::ToolKit
