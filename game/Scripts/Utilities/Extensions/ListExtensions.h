#pragma once
#include "game/Quenby/ToolKit/Extensions/ListExtensions.h"

namespace Scripts::Utilities::Extensions {

// The toolkit's list helpers, and fifteen more over entries with ids and names.
struct ListExtensions : Quenby::ToolKit::ListExtensions {
    using Base = Quenby::ToolKit::ListExtensions;
    using Base::FindDefaultName;
    using Base::FindNewId;

    // FindNewId over plain ids.
    template <std::ranges::input_range R>
    requires std::same_as < ItemOf<R>,
    int > static int FindNewId(const R& ids, int minID) {
        return FreeIdBelowMax(std::vector<int>(std::ranges::begin(ids), std::ranges::end(ids)), minID);
    }

    // FindDefaultName over the entries' names.
    template <std::ranges::input_range R>
    requires Quenby::ToolKit::Entries::HasName<ItemOf<R>>
    static std::string FindDefaultName(const R& list, const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& item : list) names.push_back(Quenby::ToolKit::Entries::NameOf(item));
        return Base::FindDefaultName(names, prefix);
    }

    // FindById for each id, in the order of ids; null where none has it.
    template <typename T, std::ranges::input_range Ids>
    requires Quenby::ToolKit::Entries::HasID<T>
    static std::vector<const T*> FindByIds(const std::vector<T>& list, const Ids& ids) {
        std::vector<const T*> found;
        for (int id : ids) found.push_back(FindById(list, id));
        return found;
    }

    // The first entry with that key (ordinal), or null.
    template <std::ranges::forward_range R>
    requires Quenby::ToolKit::Entries::HasKey<ItemOf<R>>
    static auto* FindByKey(R& list, const std::string& key) {
        auto it = std::ranges::find_if(
            list, [&key](const auto& item) { return Quenby::ToolKit::Entries::KeyOf(item) == key; });
        return it == std::ranges::end(list) ? nullptr : std::addressof(*it);
    }

    // The first entry with that name; InvalidOperationError when none has it.
    template <std::ranges::forward_range R>
    requires Quenby::ToolKit::Entries::HasName<ItemOf<R>>
    static auto& FindByName(R& list, const std::string& name) {
        auto it = std::ranges::find_if(
            list, [&name](const auto& item) { return Quenby::ToolKit::Entries::NameOf(item) == name; });
        if (it == std::ranges::end(list)) throw Engine::InvalidOperationError("Sequence contains no matching element");
        return *it;
    }

    // The smallest id; -1 for an empty list.
    template <std::ranges::input_range R>
    requires Quenby::ToolKit::Entries::HasID<ItemOf<R>>
    static int FindMinId(const R& list) {
        std::optional<int> smallest;
        for (const auto& item : list)
            smallest = std::min(smallest.value_or(INT_MAX), Quenby::ToolKit::Entries::IdOf(item));
        return smallest.value_or(-1);
    }

    template <std::ranges::forward_range R>
    requires Quenby::ToolKit::Entries::HasID<ItemOf<R>> && Quenby::ToolKit::Entries::HasName<ItemOf<R>>
    static std::string FindNameById(const R& list, int id, const std::string& noneName) {
        const auto* entry = FindById(list, id);
        return entry ? Quenby::ToolKit::Entries::NameOf(*entry) : noneName;
    }

    // Index of the first entry with that id; -1 if none.
    template <std::ranges::input_range R>
    requires Quenby::ToolKit::Entries::HasID<ItemOf<R>>
    static int FindIndexById(const R& list, int id) {
        const std::vector<int> all = FindIndexesById(list, id);
        return all.empty() ? -1 : all.front();
    }

    // Every index of an entry with that id, ascending.
    template <std::ranges::input_range R>
    requires Quenby::ToolKit::Entries::HasID<ItemOf<R>>
    static std::vector<int> FindIndexesById(const R& list, int id) {
        std::vector<int> indexes;
        int index = 0;
        for (const auto& item : list) {
            if (Quenby::ToolKit::Entries::IdOf(item) == id) indexes.push_back(index);
            ++index;
        }
        return indexes;
    }

    // Removes the first entry with that id, if any.
    template <typename T>
    requires Quenby::ToolKit::Entries::HasID<T>
    static void RemoveById(std::vector<T>& list, int id) {
        const int index = FindIndexById(list, id);
        if (index >= 0) list.erase(list.begin() + index);
    }

    // ArgumentOutOfRangeError for an index outside the list.
    template <typename T>
    static T RemoveAtAndGet(std::vector<T>& list, int index) {
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            throw Engine::ArgumentOutOfRangeError("index", std::to_string(index));
        T item = std::move(list[static_cast<size_t>(index)]);
        list.erase(list.begin() + index);
        return item;
    }
    template <typename T>
    static T RemoveAndGetFirst(std::vector<T>& list) {
        return RemoveAtAndGet(list, 0);
    }
    template <typename T>
    static T RemoveAndGetLast(std::vector<T>& list) {
        return RemoveAtAndGet(list, static_cast<int>(list.size()) - 1);
    }

    // Adds item to the collection and gives it back.
    template <typename T, typename C>
    requires requires(C& c, const T& t) { c.push_back(t); }
    static const T& AddTo(const T& item, C& collection) {
        collection.push_back(item);
        return item;
    }

    // A new list of each item's Clone().
    template <typename T>
    requires requires(const T& item) { {Quenby::ToolKit::Entries::Deref(item).Clone()}; }
    static auto DeepCopy(const std::vector<T>& list) {
        std::vector<decltype(Quenby::ToolKit::Entries::Deref(list.front()).Clone())> copy;
        copy.reserve(list.size());
        for (const T& item : list) copy.push_back(Quenby::ToolKit::Entries::Deref(item).Clone());
        return copy;
    }
};

}  // namespace Scripts::Utilities::Extensions
