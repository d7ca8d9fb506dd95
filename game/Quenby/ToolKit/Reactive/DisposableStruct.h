#pragma once
#include "engine/core/Ref.h"
#include "game/Quenby/ToolKit/Reactive/Action.h"
#include "game/Quenby/ToolKit/Reactive/Field.h"
#include "game/Quenby/ToolKit/Reactive/IDisposableStructSource.h"

#include <cstdint>
#include <utility>

namespace Quenby::ToolKit {

template <typename... Args>
class IReactiveAction;

// The handle that ends a subscription or another undoable action: its source and the
// source's id when the handle was made. Copies end the same subscription; once the source
// was disposed (and perhaps handed out again with a new id) every copy does nothing.
// Two words, passed by value; each copy holds its source.
class DisposableStruct {
public:
    DisposableStruct() = default;
    explicit DisposableStruct(IDisposableStructSource* source)
        : _source(source), _sourceInstanceID(source ? source->InstanceID() : 0) {
        if (_source) _source->Retain();
    }
    DisposableStruct(const DisposableStruct& other)
        : _source(other._source), _sourceInstanceID(other._sourceInstanceID) {
        if (_source) _source->Retain();
    }
    DisposableStruct(DisposableStruct&& other) noexcept
        : _source(std::exchange(other._source, nullptr)), _sourceInstanceID(other._sourceInstanceID) {}
    DisposableStruct& operator=(DisposableStruct other) noexcept {
        std::swap(_source, other._source);
        std::swap(_sourceInstanceID, other._sourceInstanceID);
        return *this;
    }
    ~DisposableStruct() {
        if (_source) _source->Release();
    }

    void Dispose() const {
        if (_source && _source->InstanceID() == _sourceInstanceID) _source->Dispose();
    }

    IDisposableStructSource* Source() const { return _source; }
    std::int32_t SourceInstanceID() const { return _sourceInstanceID; }

    static const DisposableStruct Empty;

    // Disposing the handle calls `onDisposeCallBack` once.
    static DisposableStruct CallBackOnDispose(Callback<> onDisposeCallBack);
    // Disposing the handle removes `action` from `source`; the caller has added it.
    template <typename... Args>
    static DisposableStruct UnsubscribeOnDispose(const Engine::Ref<Field<Action<Args...>>>& source,
                                                 const Callback<Args...>& action);
    // Disposing the handle disposes the items in argument order (two to eight).
    template <typename... Disposables>
    static DisposableStruct GetDisposerForAll(Disposables... items);
    // A token-free subscription whose observer is no longer called once disposed, even
    // within an invocation in progress.
    template <typename... Args>
    static DisposableStruct ImmediateUnsubscribeOnDispose(IReactiveAction<Args...>& reactiveAction,
                                                          Callback<Args...> observer);

private:
    IDisposableStructSource* _source = nullptr;
    std::int32_t _sourceInstanceID = 0;
};

inline const DisposableStruct DisposableStruct::Empty{};

}  // namespace Quenby::ToolKit

#include "game/Quenby/ToolKit/Reactive/GroupedDispose.h"
#include "game/Quenby/ToolKit/Reactive/InternalFactory.h"
#include "game/Quenby/ToolKit/Reactive/UnsubscribeOnDispose.h"

namespace Quenby::ToolKit {

template <typename... Args>
DisposableStruct DisposableStruct::UnsubscribeOnDispose(const Engine::Ref<Field<Action<Args...>>>& source,
                                                        const Callback<Args...>& action) {
    auto item = InternalFactory::Create<::Quenby::ToolKit::UnsubscribeOnDispose<Args...>>();
    return DisposableStruct(item->Setup(source, action.Key()));
}

template <typename... Disposables>
DisposableStruct DisposableStruct::GetDisposerForAll(Disposables... items) {
    static_assert(sizeof...(Disposables) >= 2 && sizeof...(Disposables) <= 8, "two to eight disposables");
    auto item = InternalFactory::Create<GroupedDisposeFor<Disposables...>>();
    return DisposableStruct(item->Setup(std::move(items)...));
}

}  // namespace Quenby::ToolKit
