#pragma once
#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace Engine {

class CancellationRegistration;

namespace TaskDetail {

// What every cancelled wait, task and token throws.
inline OperationCanceledError CanceledError() { return OperationCanceledError("The operation was canceled."); }

// The shared state of one cancellation source, its copies and its tokens. Holders (sources,
// tokens, registrations) keep the object; `_sources` counts the source handles alone, and
// when it falls to zero without a request the state can never be cancelled and lets go of
// its callbacks. One thread: plain counters.
class CancellationState : public RefCounted {
public:
    void AddSource() { ++_sources; }
    void RemoveSource();

    bool IsCancellationRequested() const { return _requested; }
    bool CanBeCanceled() const { return _requested || !_closed; }

    // Runs the callbacks, the latest registered first; one that throws does not stop the
    // others, and the first error is rethrown once all have run.
    void Cancel();
    // No cancellation can come any more: callbacks and links to parents are dropped.
    void Close();

    CancellationRegistration Register(std::function<void()> callback);
    void Unregister(std::uint64_t id);
    void AddParentLink(CancellationRegistration registration);
    // Callbacks registered and neither disposed nor run.
    std::size_t Registered() const { return _entries.size() - _disposedEntries; }

private:
    ~CancellationState() override;

    struct Entry {
        std::uint64_t id;
        std::function<void()> callback;  // empty once disposed or run
    };
    void DropParentLinks();

    int _sources = 0;
    bool _requested = false;
    bool _closed = false;
    bool _notifying = false;
    std::uint64_t _nextId = 1;
    std::size_t _disposedEntries = 0;
    std::vector<Entry> _entries;  // in registration order, ids ascending
    std::vector<CancellationRegistration> _parentLinks;
};

}  // namespace TaskDetail

// A callback registered on a token. Disposing it guarantees the callback never runs
// afterwards; dropping it without Dispose leaves the callback registered.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    void Dispose();

private:
    friend class TaskDetail::CancellationState;
    CancellationRegistration(Ref<TaskDetail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    Ref<TaskDetail::CancellationState> _state;
    std::uint64_t _id = 0;
};

// Observes a cancellation source. The default (none) token can never be cancelled; nor can
// a token whose sources are all gone or disposed.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool CanBeCanceled() const { return _state && _state->CanBeCanceled(); }
    bool IsCancellationRequested() const { return _state && _state->IsCancellationRequested(); }
    // Fails with OperationCanceledError when cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` when cancellation is requested, or before returning when it already
    // was. On a token that can never be cancelled nothing is kept.
    CancellationRegistration Register(std::function<void()> callback) const;
    // Callbacks waiting on this token (a check that a finished operation let go of its own).
    std::size_t RegisteredCallbacks() const { return _state ? _state->Registered() : 0; }

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a._state == b._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(Ref<TaskDetail::CancellationState> state) : _state(std::move(state)) {}
    Ref<TaskDetail::CancellationState> _state;
};

}  // namespace Engine
