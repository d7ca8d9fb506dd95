#pragma once
#include "engine/core/Delegate.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Quenby::ToolKit {

// One callback; equal to its copies and to any other bound to the same function and object.
template <typename... Args>
using Callback = Engine::Delegate<void(Args...)>;

// A multicast callback list with value semantics: copies share one list until either
// changes (copy-on-write). Adding appends (the same callback may stand twice); removing
// takes out the last equal entry; invoking runs over the list as it was when the call
// began, so changes made meanwhile take effect from the next call. An exception from an
// entry ends the call and propagates. An empty list counts as no list.
template <typename... Args>
class Action {
public:
    Action() = default;
    Action(Callback<Args...> callback) { Add(std::move(callback)); }
    Action(const Action& other) : _list(other._list) {
        if (_list) ++_list->holders;
    }
    Action(Action&& other) noexcept : _list(std::exchange(other._list, nullptr)) {}
    Action& operator=(Action other) noexcept {
        std::swap(_list, other._list);
        return *this;
    }
    ~Action() { Drop(_list); }

    void Add(Callback<Args...> callback) { Own().entries.push_back(std::move(callback)); }

    // Removes the last entry equal to `key`; returns whether there was one.
    bool Remove(const Engine::DelegateKey& key) {
        if (!_list) return false;
        const auto& entries = _list->entries;
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (entries[i] == key) {
                auto& own = Own().entries;
                own.erase(own.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    bool Remove(const Callback<Args...>& callback) { return Remove(callback.Key()); }

    void Clear() {
        if (_list && _list->holders == 1)
            _list->entries.clear();  // keeps its storage for the next subscriptions
        else
            Drop(std::exchange(_list, nullptr));
    }

    void Invoke(Args... args) const {
        List* list = _list;
        if (!list) return;
        const std::size_t count = list->entries.size();
        if (count == 0) return;
        // Holding the list keeps it unchanged: changes copy it while it is shared.
        ++list->holders;
        Hold hold{list};
        for (const Callback<Args...>* entry = list->entries.data(), *end = entry + count; entry != end; ++entry)
            (*entry)(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    explicit operator bool() const { return _list && !_list->entries.empty(); }
    int Count() const { return _list ? static_cast<int>(_list->entries.size()) : 0; }
    // The last entry, or null for an empty list.
    const Callback<Args...>* Last() const { return Count() > 0 ? &_list->entries.back() : nullptr; }

private:
    struct List {
        int holders = 1;
        std::vector<Callback<Args...>> entries;
    };
    struct Hold {
        List* list;
        ~Hold() { Drop(list); }
    };
    static void Drop(List* list) {
        if (list && --list->holders == 0) delete list;
    }
    List& Own() {
        if (!_list) {
            _list = new List();
        } else if (_list->holders > 1) {
            List* copy = new List{1, _list->entries};
            --_list->holders;
            _list = copy;
        }
        return *_list;
    }

    List* _list = nullptr;
};

}  // namespace Quenby::ToolKit
