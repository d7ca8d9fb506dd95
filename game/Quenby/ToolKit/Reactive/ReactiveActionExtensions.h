#pragma once
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "game/Quenby/ToolKit/Reactive/GenericReactiveActionWrapper.h"
#include "game/Quenby/ToolKit/Reactive/IReactiveAction.h"
#include "game/Quenby/ToolKit/Reactive/ImmediateUnsubscribeOnDispose.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveActionCallsFilter.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveProperty.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Quenby::ToolKit {

// Subscriptions bound to cancellation tokens, and small helpers around them. A token-bound
// subscription ends at the first of: Dispose of its handle (any copy), cancellation of its
// token. Its observer is not called again once it ended, also within an invocation in
// progress.
struct ReactiveActionExtensions {
    using CancellationToken = Engine::CancellationToken;
    using CancellationTokenSource = Engine::CancellationTokenSource;

    template <typename... Args>
    static DisposableStruct Subscribe(IReactiveAction<Args...>& reactiveAction,
                                      std::type_identity_t<Callback<Args...>> observer,
                                      const CancellationToken& token) {
        return EndOnCancellation(reactiveAction.SubscribeUntilDisposed(std::move(observer)), token);
    }

    // For an action whose value is a tuple: the observer takes the tuple's items.
    template <typename... Ts>
    requires(sizeof...(Ts) >= 2 && sizeof...(Ts) <= 4) static DisposableStruct
        Subscribe(IReactiveAction<std::tuple<Ts...>>& reactiveAction, std::type_identity_t<Callback<Ts...>> observer,
                  const CancellationToken& token) {
        return Subscribe<std::tuple<Ts...>>(
            reactiveAction, Callback<std::tuple<Ts...>>([observer = std::move(observer)](std::tuple<Ts...> values) {
                std::apply(observer, std::move(values));
            }),
            token);
    }

    template <typename T>
    static DisposableStruct SubscribeWithoutParameters(IReactiveAction<T>& reactiveAction, Callback<> observer,
                                                       const CancellationToken& token) {
        return Subscribe<T>(reactiveAction, Callback<T>([observer = std::move(observer)](T) { observer(); }), token);
    }

    // The observer also gets the subscription's own handle.
    template <typename... Args>
    static DisposableStruct SubscribeWithUnsubscriber(
        IReactiveAction<Args...>& reactiveAction, std::type_identity_t<Callback<Args..., DisposableStruct>> observer,
        const CancellationToken& token) {
        // The handle's source is the wrapping subscription, which owns the observer and is
        // kept by the source's list while the observer can be called: the observer keeps
        // it unowned, so the two do not hold each other.
        struct Slot : Engine::RefCounted {
            IDisposableStructSource* subscription = nullptr;
        };
        auto slot = Engine::MakeRef<Slot>();
        DisposableStruct handle = DisposableStruct::ImmediateUnsubscribeOnDispose<Args...>(
            reactiveAction, Callback<Args...>([slot, observer = std::move(observer)](Args... args) {
                observer(args..., DisposableStruct(slot->subscription));
            }));
        slot->subscription = handle.Source();
        return EndOnCancellation(std::move(handle), token);
    }

    // The observer runs at most once: the subscription ends before it is called.
    template <typename... Args>
    static DisposableStruct SubscribeForSingleCall(IReactiveAction<Args...>& reactiveAction,
                                                   std::type_identity_t<Callback<Args...>> observer,
                                                   const CancellationToken& token) {
        return SubscribeWithUnsubscriber<Args...>(
            reactiveAction,
            Callback<Args..., DisposableStruct>([observer = std::move(observer)](Args... args, DisposableStruct self) {
                self.Dispose();
                observer(args...);
            }),
            token);
    }

    static ReactiveActionCallsFilter FilterCalls(IReactiveAction<>& reactiveAction,
                                                 std::function<bool()> ignoreCondition) {
        return ReactiveActionCallsFilter(reactiveAction, std::move(ignoreCondition));
    }

    template <typename T>
    static GenericReactiveActionWrapper<T> AsNonGeneric(IReactiveAction<T>& genericReactiveAction) {
        return GenericReactiveActionWrapper<T>(genericReactiveAction);
    }

    // A token cancelled at the action's next call or when `token` is.
    template <typename... Args>
    static CancellationToken GetToken(IReactiveAction<Args...>& action, const CancellationToken& token) {
        CancellationTokenSource cts = CreateLinkedCts(token);
        SubscribeForSingleCall<Args...>(action, Callback<Args...>([cts](Args... values) mutable {
                                            if constexpr (sizeof...(Args) == 0) cts.Cancel();
                                            else CtsCancel(cts, values...);
                                        }),
                                        token);
        return cts.Token();
    }

    template <typename T>
    static void Invoke(const Callback<>& action, const T&) {
        action();
    }
    template <typename T>
    static void CtsCancel(CancellationTokenSource& cts, const T&) {
        cts.Cancel();
    }

    template <typename T>
    static std::pair<T, Engine::CancellationRegistration> DisposeOnCancellation(T source,
                                                                                const CancellationToken& token) {
        auto registration = token.Register([source]() mutable { source.Dispose(); });
        return {std::move(source), std::move(registration)};
    }

    template <typename... Ds>
    requires(sizeof...(Ds) >= 2 && sizeof...(Ds) <= 4) static void DisposeAll(std::tuple<Ds...>& data) {
        std::apply([](auto&... item) { (item.Dispose(), ...); }, data);
    }
    template <typename... Ds>
    requires(sizeof...(Ds) >= 2 && sizeof...(Ds) <= 4) static DisposableStruct
        GetDisposerForAll(std::tuple<Ds...> data) {
        return std::apply([](auto&... item) { return DisposableStruct::GetDisposerForAll(std::move(item)...); }, data);
    }

    template <typename T>
    static void Setup(ReactiveProperty<T>& property, T valueAndOldValue) {
        property.Setup(valueAndOldValue, valueAndOldValue);
    }

    template <typename... Tokens>
    requires(sizeof...(Tokens) >= 2 && sizeof...(Tokens) <= 4 &&
             (std::is_convertible_v<Tokens, CancellationToken> && ...)) static CancellationToken
        Combine(const Tokens&... tokens) {
        return CancellationTokenSource::CreateLinked({CancellationToken(tokens)...}).Token();
    }

    static CancellationTokenSource CreateLinkedCts(const CancellationToken& token) {
        return CancellationTokenSource::CreateLinked({token});
    }

    // Fails with OperationCanceledError when cancellation was requested.
    static bool ThrowIfCancelled(const CancellationToken& token) {
        token.ThrowIfCancellationRequested();
        return true;
    }

    // Calls the observer with the current value, then with every assigned one.
    template <typename T>
    static DisposableStruct InvokeAndSubscribe(IReadOnlyReactiveProperty<T>& reactiveProperty,
                                               std::type_identity_t<Callback<T>> observer,
                                               const CancellationToken& token) {
        if (token.IsCancellationRequested()) return DisposableStruct::Empty;
        observer(reactiveProperty.Value());
        return Subscribe<T>(reactiveProperty.ObserveValueSet(), std::move(observer), token);
    }

private:
    // The subscription `handle` also ends when `token` is cancelled (at once if it is).
    static DisposableStruct EndOnCancellation(DisposableStruct handle, const CancellationToken& token) {
        if (!token.CanBeCanceled()) Engine::Log::Error("you try subscribe with invalid token");
        DisposeOnCancellation(handle, token);
        return handle;
    }
};

}  // namespace Quenby::ToolKit
