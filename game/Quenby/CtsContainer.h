#pragma once
#include "engine/tasks/CancellationTokenSource.h"

#include <vector>

namespace Quenby {

// A replaceable cancellation source, plain or linked to parent tokens.
class CtsContainer {
public:
    CtsContainer();
    explicit CtsContainer(Engine::CancellationToken parentToken);
    // With no tokens, the same as the plain form.
    explicit CtsContainer(std::vector<Engine::CancellationToken> parentTokens);
    CtsContainer(const CtsContainer&) = delete;
    CtsContainer& operator=(const CtsContainer&) = delete;

    Engine::CancellationToken Token() const { return _cts.Token(); }
    bool IsCanceled() const { return _cts.IsCancellationRequested(); }

    void Cancel();
    // Cancels and disposes the current source and makes a new one over the same parents.
    void Reset();
    // The first call cancels and disposes the source; later calls do nothing.
    void Dispose();
    bool IsDisposed() const { return _isDisposed; }

private:
    Engine::CancellationTokenSource MakeSource() const;

    std::vector<Engine::CancellationToken> _parentTokens;
    Engine::CancellationTokenSource _cts;
    bool _isDisposed = false;
};

}  // namespace Quenby
