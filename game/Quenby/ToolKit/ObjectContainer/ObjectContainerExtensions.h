/*
 * Wraps the container's Has, Get, Add and Remove calls into single steps and stores nothing
 * itself. Has is tried before Get, because Get on a missing value logs an error and hands out a
 * default. Tagged pairs and dictionaries are ordinary values of their own type, so a container has
 * one slot for each combination of key and value type.
 */
#pragma once
#include "engine/core/Log.h"
#include "game/Quenby/ToolKit/Common/TypeNames.h"
#include "game/Quenby/ToolKit/ObjectContainer/IObjectContainer.h"

#include <unordered_map>

namespace Quenby::ToolKit {

// Helpers over object containers. Several values of one value type are kept apart as
// key-value pairs under different key types.
struct ObjectContainerExtensions {
    // TKey is only a tag: CustomKeyValuePair<Coins, int> and CustomKeyValuePair<Gems, int> are
    // different types, so each has its own slot beside a plain int.
    template <typename TKey, typename TValue>
    struct CustomKeyValuePair {
        TValue value{};
    };

    template <typename T>
    static bool TryGet(IReadOnlyObjectContainer& container, T& obj) {
        // Cleared first, so a failed lookup leaves T{} in obj, not the caller's earlier value.
        obj = T{};
        if (!container.Has<T>()) return false;
        obj = container.Get<T>();
        return true;
    }

    template <typename T>
    static T RemoveAndGet(IObjectContainer& container) {
        if (!container.Has<T>()) {
            Engine::Log::Error("cannot remove value of type " + TypeNames::Full<T>() + " because is doesnt exist");
            return T{};
        }
        // Moved out before Remove, which destroys the stored object that Get refers to.
        T value = std::move(container.Get<T>());
        container.Remove<T>();
        return value;
    }

    template <typename T>
    static bool TryAdd(IObjectContainer& container, T obj) {
        if (container.Has<T>()) return false;
        container.Add<T>(std::move(obj));
        return true;
    }

    template <typename T>
    static T& GetOrCreate(IObjectContainer& container) {
        // The reference points at the stored value, so changes through it stay in the container;
        // removing the value ends it.
        if (!container.Has<T>()) container.Add<T>(T{});
        return container.Get<T>();
    }

    template <typename TKey, typename TValue>
    static bool ContainsKeyValue(IReadOnlyObjectContainer& container) {
        return container.Has<CustomKeyValuePair<TKey, TValue>>();
    }

    template <typename TKey, typename TValue>
    static bool TryGetKeyValue(IReadOnlyObjectContainer& container, TValue& value) {
        CustomKeyValuePair<TKey, TValue> pair;
        const bool found = TryGet(container, pair);
        // On a miss the pair still holds TValue{}, which overwrites value.
        value = pair.value;
        return found;
    }

    template <typename TKey, typename TValue>
    static IObjectContainer* AddKeyValue(IObjectContainer& container, TValue value) {
        return container.Add<CustomKeyValuePair<TKey, TValue>>({std::move(value)});
    }

    template <typename TKey, typename TValue>
    static IObjectContainer* RemoveKeyValue(IObjectContainer& container) {
        container.Remove<CustomKeyValuePair<TKey, TValue>>();
        return &container;
    }

    template <typename TKey, typename TValue>
    static bool DictionaryContainsKey(IReadOnlyObjectContainer& container, const TKey& key) {
        using Map = std::unordered_map<TKey, TValue>;
        return container.Has<Map>() && container.Get<Map>().contains(key);
    }

    template <typename TKey, typename TValue>
    static bool DictionaryTryGetValue(IReadOnlyObjectContainer& container, const TKey& key, TValue& value) {
        using Map = std::unordered_map<TKey, TValue>;
        value = TValue{};
        if (!container.Has<Map>()) return false;
        auto& map = container.Get<Map>();
        auto it = map.find(key);
        if (it == map.end()) return false;
        value = it->second;
        return true;
    }

    template <typename TKey, typename TValue>
    static IObjectContainer* DictionaryAdd(IObjectContainer& container, const TKey& key, TValue value) {
        // The first entry creates the map; a value already under the key is replaced.
        GetOrCreate<std::unordered_map<TKey, TValue>>(container)[key] = std::move(value);
        return &container;
    }

    template <typename TKey, typename TValue>
    static bool DictionaryRemove(IObjectContainer& container, const TKey& key) {
        using Map = std::unordered_map<TKey, TValue>;
        // True only when an entry was erased; an emptied map stays in the container, so Has<Map>
        // is still true.
        return container.Has<Map>() && container.Get<Map>().erase(key) > 0;
    }
};

}  // namespace Quenby::ToolKit
