/*
 * Turns reactive calls into awaitable tasks: a subscriber sets a flag in a ref-counted closure,
 * and a polled wait on that flag completes the task.
 */
#include "game/Quenby/ToolKit/Async/ReactiveExtensions.h"

namespace Quenby::ToolKit {

Engine::Task<> ReactiveExtensions::AsyncIgnoreCallsUntil(IReactiveAction<>& reactiveAction,
                                                         std::function<bool()> condition, CancellationToken token) {
    struct Closure : Engine::RefCounted {
        std::function<bool()> condition;
        bool called = false;
    };
    auto closure = Engine::MakeRef<Closure>();
    closure->condition = std::move(condition);
    ReactiveActionExtensions::SubscribeWithUnsubscriber<>(reactiveAction,
                                                          Callback<DisposableStruct>([closure](DisposableStruct self) {
                                                              if (!closure->condition()) return;
                                                              // Unsubscribing on the first match keeps later
                                                              // calls, arriving before the next poll, from running
                                                              // the condition again.
                                                              self.Dispose();
                                                              closure->called = true;
                                                          }),
                                                          token);
    Task<> called = Engine::Tasks::WaitUntil([closure] { return closure->called; }, std::move(token));
    co_await std::move(called);
}

Engine::Task<> ReactiveExtensions::HoldUntil(DisposableStruct subscription, Task<> wait) {
    // The destructor disposes on each way out: normal completion, an exception from the wait, or
    // destruction of the suspended coroutine. The by-value parameter lives in the coroutine frame,
    // so the reference stays valid across the await.
    struct DisposeAtEnd {
        DisposableStruct& subscription;
        ~DisposeAtEnd() { subscription.Dispose(); }
    } end{subscription};
    co_await std::move(wait);
}

}  // namespace Quenby::ToolKit
