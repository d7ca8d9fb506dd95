/*
 * Lets code outside a coroutine finish a task: the handles of a source share one reference-counted
 * state, and each task asked of it is a small coroutine that suspends on that state until there is
 * an outcome. Setting the outcome resumes the waiting coroutines inside the call, in the order
 * they began to wait. The state counts source handles apart from references, since a waiting task
 * holds a reference too but cannot complete anything.
 */
#pragma once
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <vector>

namespace Engine {

namespace TaskDetail {

template <typename T>
class CompletionState : public RefCounted {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    class Awaiter {
    public:
        explicit Awaiter(Ref<CompletionState> state) : _state(std::move(state)) {}
        Awaiter(const Awaiter&) = delete;
        // A frame destroyed while still suspended takes its pointer out of the list; a waiter
        // already taken for resuming or abandoning has nothing left to remove.
        ~Awaiter() {
            if (_waiting) _state->Forget(*this);
        }
        bool await_ready() const noexcept { return _state->_completed; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> handle) {
            _handle = handle;
            _promise = &handle.promise();
            _waiting = true;
            _state->_waiters.push_back(this);
        }
        T await_resume() { return _state->Outcome(); }

    private:
        friend class CompletionState;
        Ref<CompletionState> _state;
        std::coroutine_handle<> _handle;
        PromiseBase* _promise = nullptr;
        bool _waiting = false;
    };

    void AddProducer() { ++_producers; }
    // The last producer gone without an outcome: its waiters can never resume.
    void RemoveProducer() {
        if (--_producers > 0 || _completed) return;
        // Abandoning a waiter can destroy its frame and with it the last other reference to this
        // state, which the loop still reads.
        Ref<CompletionState> keep(this);
        while (!_waiters.empty()) {
            Awaiter* waiter = TakeFirstWaiter();
            Abandon(*waiter->_promise);
        }
    }

    bool IsCompleted() const { return _completed; }

    bool Complete(std::optional<Value> value, std::exception_ptr error) {
        if (_completed) return false;
        // Set before any waiter resumes, so a resumed coroutine that sets an outcome again gets
        // false, and one that awaits the source anew does not suspend.
        _completed = true;
        _value = std::move(value);
        _error = error;
        Ref<CompletionState> keep(this);
        // One at a time: a resumed waiter may end the others.
        while (!_waiters.empty()) TakeFirstWaiter()->_handle.resume();
        return true;
    }

private:
    Awaiter* TakeFirstWaiter() {
        Awaiter* waiter = _waiters.front();
        _waiters.erase(_waiters.begin());
        waiter->_waiting = false;
        return waiter;
    }
    void Forget(Awaiter& waiter) { std::erase(_waiters, &waiter); }
    // Hands out a copy, because several tasks may each read the same value: after TrySetResult(5),
    // two tasks from GetTask both return 5.
    T Outcome() {
        if (_error) std::rethrow_exception(_error);
        if constexpr (std::is_void_v<T>) return;
        else return *_value;
    }

    int _producers = 0;
    bool _completed = false;
    std::optional<Value> _value;
    std::exception_ptr _error;
    std::vector<Awaiter*> _waiters;
};

}  // namespace TaskDetail

// A task completed by hand. Copies are handles to the same source; when the last handle
// goes without completing it, tasks awaiting it can never resume and are destroyed.
template <typename T = void>
class TaskCompletionSource {
    using State = TaskDetail::CompletionState<T>;

public:
    TaskCompletionSource() : _state(new State()) { _state->AddProducer(); }
    // A copy counts as a producer of its own: with three handles, two may go and the waiters stay
    // until the third does.
    TaskCompletionSource(const TaskCompletionSource& other) : _state(other._state) { _state->AddProducer(); }
    TaskCompletionSource& operator=(const TaskCompletionSource&) = delete;
    ~TaskCompletionSource() { _state->RemoveProducer(); }

    // A task that completes with this source's outcome; may be asked any number of times.
    Task<T> GetTask() const { return Wait(_state); }
    bool IsCompleted() const { return _state->IsCompleted(); }

    template <typename U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) { return _state->Complete(std::move(value), nullptr); }
    bool TrySetResult() requires std::is_void_v<T> { return _state->Complete(std::monostate{}, nullptr); }
    bool TrySetException(std::exception_ptr error) { return _state->Complete(std::nullopt, std::move(error)); }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(TaskDetail::CanceledError())); }

private:
    // Static and by value, so the frame keeps the state alive by itself without counting as a
    // producer.
    static Task<T> Wait(Ref<State> state) { co_return co_await typename State::Awaiter(std::move(state)); }

    Ref<State> _state;
};

}  // namespace Engine
