#pragma once
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "game/Quenby/ToolKit/Async/AsyncMethod.h"
#include "game/Quenby/ToolKit/Async/TokenContainer.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Quenby::ToolKit {

// Running async methods from outside and awaiting them. The method must outlive the
// returned tasks' first poll.
struct AsyncMethodExtensions {
    using CancellationToken = Engine::CancellationToken;

    template <typename... Args>
    static AsyncMethod<Args...>& Invoke2(AsyncMethod<Args...>& asyncMethod, std::type_identity_t<Args>... args) {
        asyncMethod.Invoke(std::move(args)...);
        return asyncMethod;
    }

    // AsyncInvoke(method, args..., token): invokes, then completes at the method's next stop;
    // cancelling `token` cancels the run.
    template <typename... Args, typename... ArgsAndToken>
    requires(sizeof...(ArgsAndToken) ==
             sizeof...(Args) + 1) static Engine::Task<> AsyncInvoke(AsyncMethod<Args...>& asyncMethod,
                                                                    ArgsAndToken&&... argsAndToken) {
        auto all = std::forward_as_tuple(std::forward<ArgsAndToken>(argsAndToken)...);
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            asyncMethod.Invoke(std::get<I>(all)...);
            return WaitOrCancel(asyncMethod, CancellationToken(std::get<sizeof...(Args)>(all)));
        }
        (std::make_index_sequence<sizeof...(Args)>{});
    }
    // Invoke(method, args..., token): AsyncInvoke left to run unobserved.
    template <typename... Args, typename... ArgsAndToken>
    requires(sizeof...(ArgsAndToken) == sizeof...(Args) + 1) static void Invoke(AsyncMethod<Args...>& asyncMethod,
                                                                                ArgsAndToken&&... argsAndToken) {
        AsyncInvoke(asyncMethod, std::forward<ArgsAndToken>(argsAndToken)...).Forget();
    }

    static Engine::Task<> WaitOrCancel(AsyncMethodBase& asyncMethod, CancellationToken token);
    // While the method runs, cancelling `token` cancels it; the registration lasts until
    // the method's next stop.
    static void RegisterCancellationUntilStop(AsyncMethodBase& asyncMethod, const CancellationToken& token);
    // Completed at once for a method that is not running.
    static Engine::Task<> WaitUntilStop(IReadOnlyAsyncMethod& asyncMethod, CancellationToken token);
    // The method's stop or `seconds` of scaled time (in whole milliseconds), whichever first.
    static Engine::Task<> ClampMaxWaitTime(IReadOnlyAsyncMethod& asyncMethod, float seconds, CancellationToken token);

    static bool IsNotCancelled(const CancellationToken& token) { return !token.IsCancellationRequested(); }
    // Fails with OperationCanceledError when the container's token is cancelled.
    static bool ThrowIfCancelled(const TokenContainer& tokenContainer) {
        tokenContainer.Token().ThrowIfCancellationRequested();
        return true;
    }
};

}  // namespace Quenby::ToolKit
