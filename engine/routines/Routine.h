#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

class Component;
struct RoutineState;

// A frame-stepped routine: a coroutine whose steps end in a wait instruction
//   co_await NextFrame{};            resumes at the next frame
//   co_await WaitSeconds{s};         once s seconds of scaled game time have passed
//   co_await waitUntil;              once the predicate, asked once per frame, holds (a named WaitUntil)
//   co_await OtherRoutine();         after the nested routine has finished; its first step runs at once
// A Routine does nothing until it is started on a host component (Component::StartRoutine).
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Resume {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    if (h.promise().parent) return h.promise().parent;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Resume{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine from another nests it.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
        if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
    }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds = 0;  // scaled game time
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// An opaque handle to a started routine. It stays valid after the routine has ended;
// stopping an ended routine does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}

    explicit operator bool() const { return static_cast<bool>(_state); }
    bool IsRunning() const;
    // Routines cannot be rewound: always a NotSupportedError.
    [[noreturn]] void Reset() const;

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a._state == b._state; }
    RoutineState* State() const { return _state.get(); }

private:
    std::shared_ptr<RoutineState> _state;
};

}  // namespace Engine
