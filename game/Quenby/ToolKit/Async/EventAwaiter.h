#pragma once
#include "engine/core/Ref.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "game/Quenby/ToolKit/Reactive/Action.h"

#include <optional>

namespace Quenby::ToolKit {

template <typename... T>
class EventAwaiter;

// A one-shot awaiter handed over wherever a handler is expected. Copies share one state,
// which the handlers and waits keep alive.
template <>
class EventAwaiter<> {
public:
    void Invoke() { _state->Invoke(); }
    bool IsInvoked() const { return _state->isInvoked; }
    // Equal to every other conversion of this awaiter, so it can be removed again.
    operator Callback<>() const { return Callback<>::Bind<&State::Invoke>(_state.Get(), _state); }
    // A per-frame wait until the awaiter was invoked.
    Engine::Task<> WaitCall(Engine::CancellationToken token = {}) const {
        return Engine::Tasks::WaitUntil([state = _state] { return state->isInvoked; }, std::move(token));
    }

private:
    struct State : Engine::RefCounted {
        bool isInvoked = false;
        void Invoke() { isInvoked = true; }
    };
    Engine::Ref<State> _state = Engine::MakeRef<State>();
};

// Keeps the value of its first invocation; later ones are ignored.
template <typename T>
class EventAwaiter<T> {
public:
    void Invoke(T value) { _state->Invoke(std::move(value)); }
    bool IsInvoked() const { return _state->isInvoked; }
    operator Callback<T>() const { return Callback<T>::template Bind<&State::Invoke>(_state.Get(), _state); }
    // Waits until the awaiter was invoked, then yields the kept value.
    Engine::Task<T> WaitCall(Engine::CancellationToken token = {}) const { return Wait(_state, std::move(token)); }

private:
    struct State : Engine::RefCounted {
        bool isInvoked = false;
        std::optional<T> value;
        void Invoke(T newValue) {
            if (isInvoked) return;
            value = std::move(newValue);
            isInvoked = true;
        }
    };
    static Engine::Task<T> Wait(Engine::Ref<State> state, Engine::CancellationToken token) {
        Engine::Task<> invoked = Engine::Tasks::WaitUntil([state] { return state->isInvoked; }, std::move(token));
        co_await std::move(invoked);
        co_return *state->value;
    }
    Engine::Ref<State> _state = Engine::MakeRef<State>();
};

}  // namespace Quenby::ToolKit
