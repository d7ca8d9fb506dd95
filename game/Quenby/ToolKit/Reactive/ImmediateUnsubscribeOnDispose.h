#pragma once
#include "engine/core/Ref.h"
#include "game/Quenby/ToolKit/Reactive/DisposableStruct.h"
#include "game/Quenby/ToolKit/Reactive/IReactiveAction.h"

namespace Quenby::ToolKit {

// A subscription that stops calling its observer the moment it is disposed, also within an
// invocation already in progress. Kept alive by its entry in the source's list and by the
// handles that name it; its id is always 0.
template <typename... Args>
class ImmediateUnsubscribeOnDispose final : public IDisposableStructSource {
public:
    explicit ImmediateUnsubscribeOnDispose(Callback<Args...> observer) : _observer(std::move(observer)) {}
    ImmediateUnsubscribeOnDispose(const ImmediateUnsubscribeOnDispose&) = delete;
    ImmediateUnsubscribeOnDispose& operator=(const ImmediateUnsubscribeOnDispose&) = delete;

    // Subscribes the inner observer, which owns this object while it stays in the list.
    void Subscribe(IReactiveAction<Args...>& reactiveAction) {
        using Self = ImmediateUnsubscribeOnDispose;
        _unsubscription = reactiveAction.SubscribeWithoutCancellationToken(
            Callback<Args...>::template Bind<&Self::OnCall>(this, Engine::Ref<Self>(this)));
    }

    std::int32_t InstanceID() const override { return 0; }
    void Dispose() override {
        if (_isDisposed) return;
        _isDisposed = true;
        DisposableStruct unsubscription = std::move(_unsubscription);
        unsubscription.Dispose();
        // The observer may hold handles to this very subscription: let go of it, unless it
        // is running (then once it returns).
        if (_calling == 0) _observer = {};
    }
    void Retain() override { ++_holders; }
    void Release() override {
        if (--_holders == 0) delete this;
    }

private:
    void OnCall(Args... args) {
        if (_isDisposed) return;
        ++_calling;
        struct Done {
            ImmediateUnsubscribeOnDispose* self;
            ~Done() {
                if (--self->_calling == 0 && self->_isDisposed) self->_observer = {};
            }
        } done{this};
        _observer(args...);
    }

    bool _isDisposed = false;
    int _calling = 0;
    int _holders = 0;
    Callback<Args...> _observer;
    DisposableStruct _unsubscription;
};

template <typename... Args>
DisposableStruct DisposableStruct::ImmediateUnsubscribeOnDispose(IReactiveAction<Args...>& reactiveAction,
                                                                 Callback<Args...> observer) {
    auto* item = new ::Quenby::ToolKit::ImmediateUnsubscribeOnDispose<Args...>(std::move(observer));
    DisposableStruct handle(item);
    item->Subscribe(reactiveAction);
    return handle;
}

}  // namespace Quenby::ToolKit
