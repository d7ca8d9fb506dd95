/*
 * Implements cancellation as one shared state behind sources, tokens and registrations. A state
 * starts open and ends either cancelled, after which its callbacks have run, or closed, after
 * which they never will; whichever comes first wins. Callbacks are kept in order of registration
 * and run newest first. Linked sources are ordinary callbacks on the parents that cancel the
 * child. Callbacks, and the destruction of what they hold, can call back into the state, so each
 * method updates its fields before it lets go of anything.
 */
#include "engine/tasks/CancellationToken.h"

#include "engine/core/Errors.h"
#include "engine/tasks/CancellationTokenSource.h"

#include <algorithm>

namespace Engine {
namespace TaskDetail {

CancellationState::~CancellationState() = default;

void CancellationState::RemoveSource() {
    // With the last source gone nobody can cancel any more, so the callbacks can be released. A
    // cancelled state is left to Cancel, which may still be walking the entries.
    if (--_sources == 0 && !_requested) Close();
}

void CancellationState::Close() {
    if (_closed || _requested) return;
    _closed = true;
    // Dropping the callbacks or links may release the last outside handle, so this one keeps the
    // object alive until the method ends.
    Ref<CancellationState> keep(this);
    // Destroying callbacks may release other handles and come back here: empty the
    // state first, destroy afterwards.
    std::vector<Entry> dropped = std::move(_entries);
    _entries.clear();
    _disposedEntries = 0;
    DropParentLinks();
}

void CancellationState::DropParentLinks() {
    std::vector<CancellationRegistration> links = std::move(_parentLinks);
    _parentLinks.clear();
    for (auto& link : links) link.Dispose();
}

void CancellationState::Cancel() {
    if (_requested || _closed) return;
    // Set before anything runs: a nested Cancel or Close then returns at once and leaves the
    // entries being walked alone.
    _requested = true;
    Ref<CancellationState> keep(this);
    DropParentLinks();
    // While this is set, Unregister only blanks entries, because erasing them would shift the
    // indices of the loop below.
    _notifying = true;
    std::exception_ptr firstError;
    // By index from the back: a callback may dispose a registration not yet run. No entry
    // is added meanwhile: registering on a cancelled token runs at once.
    for (std::size_t i = _entries.size(); i-- > 0;) {
        std::function<void()> callback = std::move(_entries[i].callback);
        _entries[i].callback = nullptr;
        if (!callback) continue;
        try {
            callback();
        } catch (...) {
            // A throwing callback does not stop the others; the first error is rethrown once all
            // have run, and later ones are dropped.
            if (!firstError) firstError = std::current_exception();
        }
    }
    _notifying = false;
    std::vector<Entry> ran = std::move(_entries);
    _entries.clear();
    _disposedEntries = 0;
    if (firstError) std::rethrow_exception(firstError);
}

CancellationRegistration CancellationState::Register(std::function<void()> callback) {
    // On a cancelled state the callback runs inside this call, so its exception reaches the
    // caller, and the empty registration has nothing to remove.
    if (_requested) {
        callback();
        return {};
    }
    if (_closed) return {};
    // Ids only grow and entries are appended, so the list stays sorted by id, which the binary
    // search in Unregister needs.
    const std::uint64_t id = _nextId++;
    _entries.push_back({id, std::move(callback)});
    return CancellationRegistration(Ref<CancellationState>(this), id);
}

void CancellationState::Unregister(std::uint64_t id) {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const Entry& e, std::uint64_t value) { return e.id < value; });
    if (it == _entries.end() || it->id != id || !it->callback) return;
    std::function<void()> dropped = std::move(it->callback);
    it->callback = nullptr;
    ++_disposedEntries;
    // Compacts once more than half the entries are blank: of 5, the second disposal (4 > 5) leaves
    // them, the third (6 > 5) erases all three. This spreads the cost of erasing over many
    // disposals.
    if (!_notifying && _disposedEntries * 2 > _entries.size()) {
        std::erase_if(_entries, [](const Entry& e) { return !e.callback; });
        _disposedEntries = 0;
    }
    // `dropped` dies here, after the list is consistent again.
}

void CancellationState::AddParentLink(CancellationRegistration registration) {
    _parentLinks.push_back(std::move(registration));
}

}  // namespace TaskDetail

void CancellationRegistration::Dispose() {
    if (!_state) return;
    // The local handle keeps the state alive while Unregister destroys the callback, which may
    // release other handles.
    Ref<TaskDetail::CancellationState> state = std::move(_state);
    state->Unregister(_id);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw TaskDetail::CanceledError();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) return {};
    return _state->Register(std::move(callback));
}

CancellationTokenSource::CancellationTokenSource() : _state(new TaskDetail::CancellationState()) {
    _state->AddSource();
}

CancellationTokenSource::CancellationTokenSource(const CancellationTokenSource& other) : _state(other._state) {
    if (_state) _state->AddSource();
}

// The parameter is already a counted copy. After the swap it carries the old state away, and its
// destructor gives up that source, so self-assignment works too.
CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource other) noexcept {
    std::swap(_state, other._state);
    return *this;
}

CancellationTokenSource::~CancellationTokenSource() {
    if (_state) _state->RemoveSource();
}

CancellationTokenSource CancellationTokenSource::CreateLinked(std::span<const CancellationToken> parents) {
    CancellationTokenSource source;
    for (const CancellationToken& parent : parents) {
        if (parent.IsCancellationRequested()) {
            // Cancelling also drops the links already made to earlier parents, so the loop can
            // stop here.
            source.Cancel();
            break;
        }
        if (!parent.CanBeCanceled()) continue;
        // The callback holds a handle of the child, so the child stays cancellable while a
        // parent does; the child drops the link when it is cancelled or disposed.
        source._state->AddParentLink(parent.Register([child = source]() mutable { child.Cancel(); }));
    }
    return source;
}

void CancellationTokenSource::Cancel() {
    if (_state) _state->Cancel();
}

void CancellationTokenSource::Dispose() {
    // Closes the state shared by all copies of this source, so none of them can cancel afterwards.
    if (_state) _state->Close();
}

}  // namespace Engine
