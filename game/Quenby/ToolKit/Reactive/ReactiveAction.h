#pragma once
#include "engine/core/Ref.h"
#include "game/Quenby/ToolKit/Reactive/Field.h"
#include "game/Quenby/ToolKit/Reactive/IReactiveAction.h"
#include "game/Quenby/ToolKit/Reactive/ListedSubscriptions.h"

namespace Quenby::ToolKit {

// The plain event source. Subscribing appends to the shared callback list and takes an
// unsubscription item from the pool: no allocation once the list and the pool have grown.
template <typename... Args>
class ReactiveAction : public IReactiveAction<Args...> {
public:
    ReactiveAction() = default;
    ReactiveAction(const ReactiveAction&) = delete;
    ReactiveAction& operator=(const ReactiveAction&) = delete;
    // The list lets go of its observers with the source, and the subscriptions standing in it
    // end; handles still out then do nothing.
    ~ReactiveAction() override {
        _actionField->field.Clear();
        _listed.EndAll();
    }

    DisposableStruct SubscribeWithoutCancellationToken(Callback<Args...> action) override {
        _actionField->field.Add(action);
        return DisposableStruct::UnsubscribeOnDispose(_actionField, action);
    }

    // The observer stands in the list itself, under a key of its own so that disposing
    // takes out this entry and no equal one; no wrapper to pass on each call. The source
    // holds the subscription while the entry stands, as the entry would hold a wrapper.
    DisposableStruct SubscribeUntilDisposed(Callback<Args...> observer) override {
        Callback<Args...> entry = std::move(observer).Distinct();
        const Engine::DelegateKey key = entry.Key();
        _actionField->field.Add(std::move(entry));
        auto item = InternalFactory::Create<UnsubscribeOnDispose<Args...>>();
        return DisposableStruct(item->Setup(_actionField, key, &_listed));
    }

    void Invoke(Args... args) const { _actionField->field.Invoke(args...); }

    int ObserverCount() const { return _actionField->field.Count(); }

private:
    Engine::Ref<Field<Action<Args...>>> _actionField = Engine::MakeRef<Field<Action<Args...>>>();
    ListedSubscriptions _listed;
};

}  // namespace Quenby::ToolKit
