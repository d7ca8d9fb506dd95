#include "game/Quenby/ToolKit/Async/AsyncMethodBase.h"

#include "engine/core/Log.h"

namespace Quenby::ToolKit {

AsyncMethodBase::AsyncMethodBase() = default;

AsyncMethodBase::~AsyncMethodBase() { Dispose(); }

bool AsyncMethodBase::BeginInvoke() {
    if (_isDisposed) {
        Engine::Log::Error("you try Invoke disposed AsyncMethod");
        return false;
    }
    Cancel();
    _ctsContainer.Reset();
    return true;
}

void AsyncMethodBase::Start(Engine::Task<> task) {
    auto run = Engine::MakeRef<Run>(this);
    _run = run;
    _isRun = true;
    _observeInvoke.Invoke();
    FinishWhenDone(std::move(task), std::move(run)).Forget();
}

Engine::Task<> AsyncMethodBase::FinishWhenDone(Engine::Task<> task, Engine::Ref<Run> run) {
    co_await std::move(task);
    // A run that was cancelled, replaced or outlived its method finishes unheard.
    if (run->owner) run->owner->OnFinished();
}

void AsyncMethodBase::DetachRun() {
    if (_run) _run->owner = nullptr;
    _run.Reset();
}

void AsyncMethodBase::OnFinished() {
    DetachRun();
    _isRun = false;
    _onCancelCallBack->field.Clear();
    _observeFinish.Invoke();
    _observeStop.Invoke();
}

void AsyncMethodBase::Cancel() {
    if (_isDisposed) {
        Engine::Log::Error("you try Cancel disposed AsyncMethod");
        return;
    }
    if (!_isRun) return;
    // Detached first: the token's callbacks may let the body finish on the spot.
    DetachRun();
    _ctsContainer.Cancel();
    _isRun = false;
    // Taken out of the holder, which is left empty, before any of them runs.
    Action<> callbacks = std::move(_onCancelCallBack->field);
    callbacks.Invoke();
    _observeCancel.Invoke();
    _observeStop.Invoke();
}

void AsyncMethodBase::Dispose() {
    if (_isDisposed) return;
    Cancel();
    _ctsContainer.Dispose();
    _isDisposed = true;
}

}  // namespace Quenby::ToolKit
