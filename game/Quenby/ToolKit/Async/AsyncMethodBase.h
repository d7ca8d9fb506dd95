#pragma once
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "game/Quenby/CtsContainer.h"
#include "game/Quenby/IReadOnlyAnimator.h"
#include "game/Quenby/ToolKit/Async/IAsyncMethod.h"
#include "game/Quenby/ToolKit/Async/IReadOnlyAsyncMethod.h"
#include "game/Quenby/ToolKit/Async/TokenContainer.h"
#include "game/Quenby/ToolKit/Common/IDisposable.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveAction.h"

namespace Quenby::ToolKit {

// Wraps one asynchronous function. Each Invoke cancels the run in progress and starts a
// fresh one with a fresh token; observers hear when a run starts, finishes, is cancelled,
// or stops for either reason. A run that fails, or is cancelled other than through Cancel,
// stays running (no finish, no stop) until the next Cancel, Invoke or Dispose; its failure
// goes to the task library's unobserved-failure log. Main thread only.
class AsyncMethodBase : public IReadOnlyAsyncMethod, public IAsyncMethod, public IDisposable, public IReadOnlyAnimator {
public:
    AsyncMethodBase(const AsyncMethodBase&) = delete;
    AsyncMethodBase& operator=(const AsyncMethodBase&) = delete;
    ~AsyncMethodBase() override;

    void Cancel() override;
    bool IsRun() const override { return _isRun; }
    IReactiveAction<>& ObserveInvoke() override { return _observeInvoke; }
    IReactiveAction<>& ObserveFinish() override { return _observeFinish; }
    IReactiveAction<>& ObserveCancel() override { return _observeCancel; }
    IReactiveAction<>& ObserveStop() override { return _observeStop; }
    // The first call cancels the run in progress; afterwards Invoke and Cancel only log.
    void Dispose() override;
    bool IsPlaying() const override { return IsRun(); }

    bool IsDisposed() const { return _isDisposed; }

protected:
    AsyncMethodBase();

    // The current source's token with the holder of the run's cancel callbacks.
    TokenContainer CurrentTokenContainer() const { return TokenContainer(_ctsContainer.Token(), _onCancelCallBack); }
    // Ends the run in progress and makes a fresh token; false (after logging) when disposed.
    bool BeginInvoke();
    // Takes the new run's task.
    void Start(Engine::Task<> task);

private:
    // Links a run's continuation to its method while the run is the current one.
    struct Run : Engine::RefCounted {
        explicit Run(AsyncMethodBase* method) : owner(method) {}
        AsyncMethodBase* owner;
    };
    static Engine::Task<> FinishWhenDone(Engine::Task<> task, Engine::Ref<Run> run);
    void DetachRun();
    void OnFinished();

    CtsContainer _ctsContainer;
    Engine::Ref<Field<Action<>>> _onCancelCallBack = Engine::MakeRef<Field<Action<>>>();
    Engine::Ref<Run> _run;
    bool _isRun = false;
    bool _isDisposed = false;
    ReactiveAction<> _observeInvoke;
    ReactiveAction<> _observeFinish;
    ReactiveAction<> _observeCancel;
    ReactiveAction<> _observeStop;
};

}  // namespace Quenby::ToolKit
