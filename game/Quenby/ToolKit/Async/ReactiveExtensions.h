#pragma once
#include "engine/core/Ref.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "game/Quenby/IReadOnlyAnimator.h"
#include "game/Quenby/ToolKit/Reactive/IReadOnlyReactiveProperty.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveActionExtensions.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace Quenby::ToolKit {

// Awaiting calls of reactive actions and values of properties. The waits are per-frame
// polls: a call is noticed at the next poll, and a cancelled token ends a wait as cancelled
// there. The actions must outlive the calls that subscribe to them.
struct ReactiveExtensions {
    using CancellationToken = Engine::CancellationToken;
    template <typename T = void>
    using Task = Engine::Task<T>;

    // Completes after the first call for which `condition` held; calls before are ignored.
    static Task<> AsyncIgnoreCallsUntil(IReactiveAction<>& reactiveAction, std::function<bool()> condition,
                                        CancellationToken token);
    // The same, yielding the first value for which `condition` held.
    template <typename T>
    static Task<T> AsyncIgnoreCallsUntil(IReactiveAction<T>& reactiveAction, std::function<bool(const T&)> condition,
                                         CancellationToken token) {
        struct Closure : Engine::RefCounted {
            std::function<bool(const T&)> condition;
            std::optional<T> result;
        };
        auto closure = Engine::MakeRef<Closure>();
        closure->condition = std::move(condition);
        ReactiveActionExtensions::SubscribeWithUnsubscriber<T>(
            reactiveAction, Callback<T, DisposableStruct>([closure](T value, DisposableStruct self) {
                if (!closure->condition(value)) return;
                self.Dispose();
                closure->result = std::move(value);
            }),
            token);
        // Named before awaiting (see the untyped form).
        Task<> called = Engine::Tasks::WaitUntil([closure] { return closure->result.has_value(); }, std::move(token));
        co_await std::move(called);
        co_return std::move(*closure->result);
    }

    static Task<> AsyncIgnoreCallsWhile(IReactiveAction<>& reactiveAction, std::function<bool()> condition,
                                        CancellationToken token) {
        return AsyncIgnoreCallsUntil(reactiveAction, InvokeAndReverseResult(std::move(condition)), std::move(token));
    }
    template <typename T>
    static Task<T> AsyncIgnoreCallsWhile(IReactiveAction<T>& reactiveAction, std::function<bool(const T&)> condition,
                                         CancellationToken token) {
        return AsyncIgnoreCallsUntil<T>(
            reactiveAction, [condition = std::move(condition)](const T& value) { return !condition(value); },
            std::move(token));
    }

    // Completes after the next call.
    static Task<> AsyncWaitCall(IReactiveAction<>& reactiveAction, CancellationToken token) {
        return AsyncIgnoreCallsUntil(
            reactiveAction, [] { return true; }, std::move(token));
    }
    template <typename T>
    static Task<T> AsyncWaitCall(IReactiveAction<T>& reactiveAction, CancellationToken token) {
        return AsyncIgnoreCallsUntil<T>(
            reactiveAction, [](const T&) { return true; }, std::move(token));
    }

    template <typename T>
    static Task<> WaitValue(IReadOnlyReactiveProperty<T>& property, std::type_identity_t<T> value,
                            CancellationToken token) {
        return WaitValue<T>(
            property, [value = std::move(value)](const T& current) { return current == value; }, std::move(token));
    }
    // Completed at once when the condition holds now; else after the first assignment for
    // which it holds.
    template <typename T>
    static Task<> WaitValue(IReadOnlyReactiveProperty<T>& property, std::function<bool(const T&)> condition,
                            CancellationToken token) {
        if (condition(property.Value())) return Engine::Tasks::CompletedTask();
        return DropValue(AsyncIgnoreCallsUntil<T>(property.ObserveValueSet(), std::move(condition), std::move(token)));
    }

    // Subscribes `observer` (bound to the token) until `condition` holds at a poll.
    template <typename... Args>
    static Task<> AsyncSubscribeUntil(IReactiveAction<Args...>& reactiveAction,
                                      std::type_identity_t<Callback<Args...>> observer, std::function<bool()> condition,
                                      CancellationToken token) {
        DisposableStruct subscription =
            ReactiveActionExtensions::Subscribe<Args...>(reactiveAction, std::move(observer), token);
        return HoldUntil(std::move(subscription), Engine::Tasks::WaitUntil(std::move(condition), std::move(token)));
    }
    // Subscribes `observer` (bound to the token) while `condition` holds at the polls.
    template <typename... Args>
    static Task<> AsyncSubscribeWhile(IReactiveAction<Args...>& reactiveAction,
                                      std::type_identity_t<Callback<Args...>> observer, std::function<bool()> condition,
                                      CancellationToken token) {
        DisposableStruct subscription =
            ReactiveActionExtensions::Subscribe<Args...>(reactiveAction, std::move(observer), token);
        return HoldUntil(std::move(subscription), Engine::Tasks::WaitWhile(std::move(condition), std::move(token)));
    }
    template <typename... Args>
    static void SubscribeUntil(IReactiveAction<Args...>& reactiveAction,
                               std::type_identity_t<Callback<Args...>> observer, std::function<bool()> condition,
                               CancellationToken token) {
        AsyncSubscribeUntil<Args...>(reactiveAction, std::move(observer), std::move(condition), std::move(token))
            .Forget();
    }
    template <typename... Args>
    static void SubscribeWhile(IReactiveAction<Args...>& reactiveAction,
                               std::type_identity_t<Callback<Args...>> observer, std::function<bool()> condition,
                               CancellationToken token) {
        AsyncSubscribeWhile<Args...>(reactiveAction, std::move(observer), std::move(condition), std::move(token))
            .Forget();
    }
    // While the animator plays; the animator must outlive the subscription.
    template <typename... Args>
    static void SubscribeWhilePlaying(IReactiveAction<Args...>& reactiveAction,
                                      std::type_identity_t<Callback<Args...>> observer,
                                      const IReadOnlyAnimator& animator, CancellationToken token) {
        SubscribeWhile<Args...>(
            reactiveAction, std::move(observer), [&animator] { return animator.IsPlaying(); }, std::move(token));
    }
    // Subscribes `observer` until the next call of `awaitingCall`.
    template <typename... Args>
    static void SubscribeUntilCall(IReactiveAction<Args...>& reactiveAction,
                                   std::type_identity_t<Callback<Args...>> observer, IReactiveAction<>& awaitingCall,
                                   const CancellationToken& token) {
        DisposableStruct subscription =
            ReactiveActionExtensions::Subscribe<Args...>(reactiveAction, std::move(observer), token);
        ReactiveActionExtensions::SubscribeForSingleCall<>(
            awaitingCall, [subscription] { subscription.Dispose(); }, token);
    }

    static std::function<bool()> InvokeAndReverseResult(std::function<bool()> condition) {
        return [condition = std::move(condition)] { return !condition(); };
    }

private:
    template <typename T>
    static Task<> DropValue(Task<T> task) {
        co_await std::move(task);
    }

    // The subscription ends with the wait, however the wait ends.
    static Task<> HoldUntil(DisposableStruct subscription, Task<> wait);
};

}  // namespace Quenby::ToolKit
