#pragma once
#include "engine/core/Errors.h"
#include "engine/tasks/TaskPromise.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace Engine {

template <typename T = void>
class Task;

namespace TaskDetail {

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) noexcept {
        PromiseBase& promise = handle.promise();
        if (promise.continuation) return promise.continuation;  // the awaiter resumes directly
        if (promise.detached) {
            promise.ReportIfUnobserved();
            handle.destroy();
        }
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

template <typename T>
struct PromiseCommon : PromiseBase {
    std::suspend_never initial_suspend() noexcept { return {}; }  // tasks start at once
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept {
        CaptureError();
        result.template emplace<2>(error);
    }
    // Empty until the body ends; then the value or the error.
    std::variant<std::monostate, std::conditional_t<std::is_void_v<T>, std::monostate, T>, std::exception_ptr> result;
};

template <typename T>
struct Promise : PromiseCommon<T> {
    Task<T> get_return_object() noexcept;
    template <typename U = T>
    void return_value(U&& value) {
        this->result.template emplace<1>(std::forward<U>(value));
    }
};

template <>
struct Promise<void> : PromiseCommon<void> {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept { result.emplace<1>(); }
};

}  // namespace TaskDetail

// An asynchronous operation that starts at once, runs until its first suspension and
// resumes its awaiter directly when it completes. Move-only. A task dropped while it still
// runs goes on running unobserved (see Forget); the coroutine frame is destroyed once,
// when it ends or when it can never resume.
template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = TaskDetail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    bool IsCompleted() const { return _handle && _handle.done(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && _handle.promise().result.index() == 1; }
    bool IsFaulted() const { return IsCompleted() && _handle.promise().error && !_handle.promise().canceled; }
    bool IsCanceled() const { return IsCompleted() && _handle.promise().canceled; }

    // The outcome of a completed task: its value, or its error rethrown. Fails with
    // InvalidOperationError while it still runs.
    T Result() {
        if (!IsCompleted()) throw InvalidOperationError("the task has not completed");
        return TakeResult(_handle);
    }

    // Leaves the task to run unobserved. A failure (not a cancellation) is written to the
    // error log once.
    void Forget() && { Reset(); }

    struct Awaiter {
        Handle handle;
        bool await_ready() const noexcept { return !handle || handle.done(); }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            handle.promise().continuation = awaiting;
            if constexpr (std::is_base_of_v<TaskDetail::PromiseBase, P>) handle.promise().awaiter = &awaiting.promise();
        }
        T await_resume() {
            if (!handle) throw InvalidOperationError("awaiting an empty task");
            return TakeResult(handle);
        }
    };
    Awaiter operator co_await() && noexcept { return {_handle}; }
    Awaiter operator co_await() & noexcept { return {_handle}; }

private:
    static T TakeResult(Handle handle) {
        auto& promise = handle.promise();
        promise.observed = true;
        if (promise.result.index() == 2) std::rethrow_exception(std::get<2>(promise.result));
        if constexpr (std::is_void_v<T>) return;
        else return std::move(std::get<1>(promise.result));
    }
    void Reset() {
        if (Handle handle = std::exchange(_handle, {})) TaskDetail::Release(handle.promise());
    }

    Handle _handle;
};

namespace TaskDetail {
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<Promise<T>>::from_promise(*this);
    this->self = handle;
    return Task<T>(handle);
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<Promise<void>>::from_promise(*this);
    this->self = handle;
    return Task<void>(handle);
}
}  // namespace TaskDetail

}  // namespace Engine
