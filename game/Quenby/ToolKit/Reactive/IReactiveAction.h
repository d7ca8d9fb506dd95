#pragma once
#include "game/Quenby/ToolKit/Reactive/Action.h"
#include "game/Quenby/ToolKit/Reactive/DisposableStruct.h"

namespace Quenby::ToolKit {

// An event source that observers subscribe to; each subscription is answered with a handle
// whose Dispose ends it. IReactiveAction<> passes nothing, IReactiveAction<T> one value
// (several travel as a tuple).
template <typename... Args>
class IReactiveAction {
    static_assert(sizeof...(Args) <= 1, "one value at most; several travel as a tuple");

public:
    virtual ~IReactiveAction() = default;
    virtual DisposableStruct SubscribeWithoutCancellationToken(Callback<Args...> action) = 0;
    // A subscription whose observer is not called once its handle is disposed, also not by
    // an invocation already in progress. Here a wrapper that tests for that on every call;
    // a source that can take an entry out of its running invocations does it directly.
    virtual DisposableStruct SubscribeUntilDisposed(Callback<Args...> observer) {
        return DisposableStruct::ImmediateUnsubscribeOnDispose(*this, std::move(observer));
    }
};

}  // namespace Quenby::ToolKit

#include "game/Quenby/ToolKit/Reactive/ImmediateUnsubscribeOnDispose.h"
