/*
 * Holds one cancellation source and swaps it for a new one on Reset, until Dispose ends its use.
 */
#include "game/Quenby/CtsContainer.h"

#include "engine/core/Log.h"

namespace Quenby {

CtsContainer::CtsContainer() : CtsContainer(std::vector<Engine::CancellationToken>{}) {}

CtsContainer::CtsContainer(Engine::CancellationToken parentToken)
    : CtsContainer(std::vector<Engine::CancellationToken>{std::move(parentToken)}) {}

// MakeSource reads _parentTokens, so that member must stay declared before _cts.
CtsContainer::CtsContainer(std::vector<Engine::CancellationToken> parentTokens)
    : _parentTokens(std::move(parentTokens)), _cts(MakeSource()) {}

Engine::CancellationTokenSource CtsContainer::MakeSource() const {
    if (_parentTokens.empty()) return {};
    return Engine::CancellationTokenSource::CreateLinked(_parentTokens);
}

void CtsContainer::Cancel() {
    if (_isDisposed) {
        Engine::Log::Error("you try Cancel disposed CtsContainer");
        return;
    }
    _cts.Cancel();
}

void CtsContainer::Reset() {
    if (_isDisposed) {
        Engine::Log::Error("you try Reset disposed CtsContainer");
        return;
    }
    // Tokens handed out earlier belong to the old source and stay cancelled; new work must ask for
    // Token again.
    _cts.Cancel();
    _cts.Dispose();
    _cts = MakeSource();
}

void CtsContainer::Dispose() {
    if (_isDisposed) return;
    // Set before Cancel, so a callback that calls Dispose again returns at once.
    _isDisposed = true;
    _cts.Cancel();
    _cts.Dispose();
}

}  // namespace Quenby
