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
};

}  // namespace Quenby::ToolKit
