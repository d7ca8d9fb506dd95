#pragma once
#include "game/Quenby/ToolKit/Async/AsyncMethodBase.h"

#include <functional>

namespace Quenby::ToolKit {

// An async method over a function of up to four arguments and the run's TokenContainer.
template <typename... Args>
class AsyncMethod final : public AsyncMethodBase {
    static_assert(sizeof...(Args) <= 4, "four arguments at most");

public:
    using Method = std::function<Engine::Task<>(Args..., TokenContainer)>;

    explicit AsyncMethod(Method method) : _method(std::move(method)) {}

    void Invoke(Args... args) {
        if (!BeginInvoke()) return;
        Start(_method(std::move(args)..., CurrentTokenContainer()));
    }

private:
    Method _method;
};

}  // namespace Quenby::ToolKit
