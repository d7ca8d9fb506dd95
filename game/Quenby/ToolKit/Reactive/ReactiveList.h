#pragma once
#include "engine/core/Errors.h"
#include "game/Quenby/ToolKit/Reactive/IReactiveList.h"
#include "game/Quenby/ToolKit/Reactive/ReactiveAction.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Quenby::ToolKit {

// A list that announces additions (after Add and Insert) and removals (after Remove and
// RemoveAt). Clear and replacing an item by index announce nothing.
template <typename T>
class ReactiveList : public IReactiveList<T> {
public:
    IReactiveAction<T>& ObserveAdd() override { return _addObservable; }
    IReactiveAction<T>& ObserveRemove() override { return _removeObservable; }

    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

    const T& Get(int index) const override { return _list[CheckIndex(index, Count())]; }
    void Set(int index, T item) override { _list[CheckIndex(index, Count())] = std::move(item); }
    const T& operator[](int index) const { return Get(index); }
    int IndexOf(const T& item) const override {
        auto it = std::find(_list.begin(), _list.end(), item);
        return it == _list.end() ? -1 : static_cast<int>(it - _list.begin());
    }
    void Insert(int index, T item) override {
        _list.insert(_list.begin() + CheckIndex(index, Count() + 1), item);
        _addObservable.Invoke(item);
    }
    void RemoveAt(int index) override {
        T item = std::move(_list[CheckIndex(index, Count())]);
        _list.erase(_list.begin() + index);
        _removeObservable.Invoke(item);
    }
    int Count() const override { return static_cast<int>(_list.size()); }
    bool IsReadOnly() const override { return false; }
    void Add(T item) override {
        _list.push_back(item);
        _addObservable.Invoke(item);
    }
    void Clear() override { _list.clear(); }
    bool Contains(const T& item) const override { return IndexOf(item) >= 0; }
    void CopyTo(T* array, int arrayIndex) const override {
        if (arrayIndex < 0) throw Engine::ArgumentOutOfRangeError("arrayIndex", std::to_string(arrayIndex));
        std::copy(_list.begin(), _list.end(), array + arrayIndex);
    }
    // Signals `item`, the value asked for, not the equal element that was stored.
    bool Remove(const T& item) override {
        const int index = IndexOf(item);
        if (index < 0) return false;
        T removed = item;  // `item` may be the stored element itself
        _list.erase(_list.begin() + index);
        _removeObservable.Invoke(removed);
        return true;
    }

private:
    // `limit` is one past the last valid index.
    static std::size_t CheckIndex(int index, int limit) {
        if (index < 0 || index >= limit) throw Engine::ArgumentOutOfRangeError("index", std::to_string(index));
        return static_cast<std::size_t>(index);
    }

    std::vector<T> _list;
    ReactiveAction<T> _addObservable;
    ReactiveAction<T> _removeObservable;
};

}  // namespace Quenby::ToolKit
