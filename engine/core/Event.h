#pragma once
#include "engine/core/CallbackList.h"
#include "engine/core/Delegate.h"

#include <utility>

namespace Engine {

// A multicast event. Adding appends (the same handler may stand twice); removing takes
// out the last equal entry, at the same cost whichever entry that is; an invocation runs
// over the list as it was when it began, so changes made by handlers take effect from the
// next invocation. An exception from a handler ends the invocation and propagates.
// Invoking with no handlers does nothing. Copies share one list until either changes.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    Event(const Event& other) : _state(other._state) {
        if (_state) ++_state->owners;
    }
    Event(Event&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}
    Event& operator=(Event other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }
    ~Event() { Leave(_state); }

    void Add(Handler handler) { Own().list.Add(std::move(handler)); }

    // Returns whether an entry was removed.
    bool Remove(const DelegateKey& key) {
        if (!_state || !_state->list.Contains(key)) return false;
        return Own().list.RemoveLast(key);
    }
    bool Remove(const Handler& handler) { return Remove(handler.Key()); }
    // The same, and invocations already running do not call the entry either (unless the
    // list is shared with a copy: those go on over the list as it was).
    bool RemoveNow(const DelegateKey& key) {
        if (!_state || !_state->list.Contains(key)) return false;
        return Own().list.RemoveLast(key, true);
    }

    void Clear() {
        if (!_state) return;
        if (_state->owners == 1) _state->list.Clear();  // keeps its storage for the next handlers
        else Leave(std::exchange(_state, nullptr));
    }

    void Invoke(Args... args) const {
        State* state = _state;
        if (!state) return;
        // A handler may destroy this event and its copies: the list stays until the
        // outermost invocation over it ends.
        state->list.Invoke(
            [state] {
                if (state->owners == 0) delete state;
            },
            args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    int Count() const { return _state ? _state->list.Count() : 0; }
    // The last entry, or null when there is none.
    const Handler* Last() const { return _state ? _state->list.Last() : nullptr; }

private:
    struct State {
        State() = default;
        explicit State(const CallbackList<Handler>& entries) : list(entries) {}
        int owners = 1;  // events sharing the list
        CallbackList<Handler> list;
    };

    // The last owner deletes the list, unless an invocation runs over it (which then does).
    static void Leave(State* state) {
        if (state && --state->owners == 0 && !state->list.Running()) delete state;
    }
    // Copy-on-write: give this event its own list before changing it.
    State& Own() {
        if (!_state) {
            _state = new State();
        } else if (_state->owners > 1) {
            State* copy = new State(_state->list);
            Leave(_state);
            _state = copy;
        }
        return *_state;
    }

    State* _state = nullptr;
};

}  // namespace Engine
