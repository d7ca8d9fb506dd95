/*
 * Ties cancellation tokens and waits to a method's current run through its stop event, which fires
 * on finish and on cancel alike, so an idle method gets no registration and an already completed
 * wait.
 */
#include "game/Quenby/ToolKit/Async/AsyncMethodExtensions.h"

#include "engine/tasks/Waits.h"
#include "engine/tasks/WhenAny.h"
#include "game/Quenby/ToolKit/Async/ReactiveExtensions.h"

namespace Quenby::ToolKit {

Engine::Task<> AsyncMethodExtensions::WaitOrCancel(AsyncMethodBase& asyncMethod, CancellationToken token) {
    RegisterCancellationUntilStop(asyncMethod, token);
    return WaitUntilStop(asyncMethod, std::move(token));
}

void AsyncMethodExtensions::RegisterCancellationUntilStop(AsyncMethodBase& asyncMethod,
                                                          const CancellationToken& token) {
    if (!asyncMethod.IsRun()) return;
    Engine::CancellationRegistration registration = token.Register([&asyncMethod] { asyncMethod.Cancel(); });
    // Without this disposal at the stop, a later cancel of the token would also end a newer run of
    // the same method.
    ReactiveActionExtensions::SubscribeForSingleCall<>(
        asyncMethod.ObserveStop(), [registration]() mutable { registration.Dispose(); }, token);
}

Engine::Task<> AsyncMethodExtensions::WaitUntilStop(IReadOnlyAsyncMethod& asyncMethod, CancellationToken token) {
    if (!asyncMethod.IsRun()) return Engine::Tasks::CompletedTask();
    return ReactiveExtensions::AsyncWaitCall(asyncMethod.ObserveStop(), std::move(token));
}

Engine::Task<> AsyncMethodExtensions::ClampMaxWaitTime(IReadOnlyAsyncMethod& asyncMethod, float seconds,
                                                       CancellationToken token) {
    // Fractions of a millisecond are cut off: 1.5 seconds gives 1500. When the delay ends first,
    // the run is not cancelled and keeps going.
    const int milliseconds = static_cast<int>(seconds * 1000);
    Engine::Task<int> first = Engine::Tasks::WhenAny(WaitUntilStop(asyncMethod, token),
                                                     Engine::Tasks::DelayMilliseconds(milliseconds, token));
    co_await std::move(first);
}

}  // namespace Quenby::ToolKit
