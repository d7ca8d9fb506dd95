#pragma once
#include "engine/tasks/CancellationToken.h"

#include <initializer_list>
#include <span>

namespace Engine {

// Requests cancellation of its tokens. Copies are handles to the same source; the tokens
// can be cancelled while any handle lives (and, for a linked source, while any parent can
// be cancelled).
class CancellationTokenSource {
public:
    // A new plain source.
    CancellationTokenSource();
    // A new source cancelled with any of `parents` (at once when one already is).
    static CancellationTokenSource CreateLinked(std::span<const CancellationToken> parents);
    static CancellationTokenSource CreateLinked(std::initializer_list<CancellationToken> parents) {
        return CreateLinked(std::span<const CancellationToken>(parents.begin(), parents.size()));
    }

    CancellationTokenSource(const CancellationTokenSource& other);
    CancellationTokenSource(CancellationTokenSource&& other) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource other) noexcept;
    ~CancellationTokenSource();

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state && _state->IsCancellationRequested(); }
    void Cancel();
    // From now on no cancellation can come from this source or its parents; a source that
    // was already cancelled stays cancelled.
    void Dispose();

private:
    Ref<TaskDetail::CancellationState> _state;
};

}  // namespace Engine
