#pragma once
#include "engine/core/Event.h"
#include "game/Quenby/ToolKit/Reactive/IReactiveProperty.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveAction.h"

namespace Quenby::ToolKit {

// A value that announces every assignment and every real change. An assignment runs, in
// order: OnSet, Changed (new, previous), ObserveValueSet, ObserveValueSet2, then, when the
// value differs from the previous one, ObserveValueChange and ObserveValueChange2. Each
// step reads the fields as they are when it runs, so an observer that assigns again has its
// own full sequence run first. An observer's exception ends the sequence there.
template <typename T>
class ReactiveProperty : public IReactiveProperty<T> {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T value) { Setup(value, value); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    // Sets both values; nothing fires.
    void Setup(T value, T oldValue) {
        _value = std::move(value);
        _oldValue = std::move(oldValue);
    }

    void SetValue(T value) override {
        _oldValue = std::move(_value);
        _value = std::move(value);
        OnSet();
        Changed.Invoke(_value, _oldValue);
        _observeValueSet.Invoke(_value);
        _observeValueSet2.Invoke(*this);
        if (!(_value == _oldValue)) {
            _observeValueChange.Invoke(_value);
            _observeValueChange2.Invoke(*this);
        }
    }
    const T& Value() const override { return _value; }
    const T& OldValue() const override { return _oldValue; }

    IReactiveAction<T>& ObserveValueSet() override { return _observeValueSet; }
    typename IReadOnlyReactiveProperty<T>::ValuesAction& ObserveValueSet2() override { return _observeValueSet2; }
    IReactiveAction<T>& ObserveValueChange() override { return _observeValueChange; }
    typename IReadOnlyReactiveProperty<T>::ValuesAction& ObserveValueChange2() override { return _observeValueChange2; }

    // (new value, previous value) at every assignment.
    Engine::Event<T, T> Changed;

protected:
    virtual void OnSet() {}

private:
    T _value{};
    T _oldValue{};
    ReactiveAction<T> _observeValueSet;
    ReactiveAction<const IReactivePropertyValuesContainer<T>&> _observeValueSet2;
    ReactiveAction<T> _observeValueChange;
    ReactiveAction<const IReactivePropertyValuesContainer<T>&> _observeValueChange2;
};

}  // namespace Quenby::ToolKit
