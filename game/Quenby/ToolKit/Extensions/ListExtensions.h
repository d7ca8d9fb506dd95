#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Quenby/ToolKit/Entries.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <climits>
#include <concepts>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

namespace Quenby::ToolKit {

// Searches and edits over lists and sequences. A "list" is a std::vector; a "sequence" is any
// input range (a vector, a span, a view). Entries are found through GetID(), GetKey() and
// GetName() on the item or on what it points to. Absent results are null pointers into the
// list; Try forms fill their out parameter and leave it at the default when they fail.
struct ListExtensions {
    ListExtensions() = delete;

    template <std::ranges::input_range R>
    using ItemOf = std::ranges::range_value_t<R>;

    // --- entries with an id, a key or a name

    template <std::ranges::input_range R>
    requires Entries::HasID<ItemOf<R>>
    static bool ContainsId(const R& list, int id) {
        return std::ranges::any_of(list, [id](const auto& item) { return Entries::IdOf(item) == id; });
    }

    template <std::ranges::input_range R>
    requires Entries::HasKey<ItemOf<R>>
    static bool ContainsKey(const R& list, const std::string& key) {
        return std::ranges::any_of(list, [&key](const auto& item) { return Entries::KeyOf(item) == key; });
    }

    template <std::ranges::input_range R>
    requires Entries::HasName<ItemOf<R>>
    static bool ContainsName(const R& list, const std::string& name) {
        return std::ranges::any_of(list, [&name](const auto& item) { return Entries::NameOf(item) == name; });
    }

    // The first entry with that id, or null.
    template <std::ranges::forward_range R>
    requires Entries::HasID<ItemOf<R>>
    static auto* FindById(R& list, int id) {
        auto it = std::ranges::find_if(list, [id](const auto& item) { return Entries::IdOf(item) == id; });
        return it == std::ranges::end(list) ? nullptr : std::addressof(*it);
    }

    template <std::ranges::forward_range R>
    requires Entries::HasID<ItemOf<R>>
    static bool TryFindById(const R& list, int id, ItemOf<R>& data) {
        const auto* found = FindById(list, id);
        data = found ? *found : ItemOf<R>{};
        return found != nullptr;
    }

    // The lowest id from minID up, below the list's highest id, that no entry uses; the
    // highest id plus one when there is none; minID for an empty list; the invalid id, with
    // an error line, when the highest id is the largest int.
    template <std::ranges::input_range R>
    requires Entries::HasID<ItemOf<R>>
    static int FindNewId(const R& list, int minID) {
        std::vector<int> ids;
        for (const auto& item : list) ids.push_back(Entries::IdOf(item));
        return FreeIdBelowMax(std::move(ids), minID);
    }

    // The smallest integer from 0 up that the list does not hold; the invalid id, with an
    // error line, when it holds every one.
    template <std::ranges::input_range R>
    requires std::same_as < ItemOf<R>,
    int > static int FindNewIdV2(const R& ids) {
        std::vector<int> sorted(std::ranges::begin(ids), std::ranges::end(ids));
        std::ranges::sort(sorted);
        int candidate = 0;
        for (int id : sorted) {
            if (id < candidate) continue;
            if (id > candidate) break;
            if (candidate == INT_MAX) return NoFreeId();
            ++candidate;
        }
        return candidate;
    }

    // prefix + (the largest number that follows prefix in the names that contain it, plus 1);
    // a name whose rest is not a number (as ConvertToInt reads one) counts as -1; prefix + "0"
    // when no name contains it.
    template <std::ranges::input_range R>
    requires std::convertible_to<ItemOf<R>, std::string_view>
    static std::string FindDefaultName(const R& names, const std::string& prefix) {
        std::optional<long long> largest;
        for (const auto& item : names) {
            const std::string name{std::string_view(item)};
            if (name.find(prefix) == std::string::npos) continue;
            const long long number = NumberAfterRemoving(name, prefix);
            largest = std::max(largest.value_or(number), number);
        }
        return prefix + std::to_string(largest ? *largest + 1 : 0);
    }

    // --- identity and equality

    // Whether the list holds that very object (pointer identity for lists of pointers).
    template <std::ranges::input_range R>
    static bool Has(const R& list, const ItemOf<R>& value) {
        return std::ranges::any_of(list, [&value](const auto& item) { return SameObject(item, value); });
    }
    template <std::ranges::input_range R>
    static bool TryFind(const R& list, const ItemOf<R>& item) {
        return Has(list, item);
    }

    // Index of the first item equal to obj; -1 if none.
    template <std::ranges::input_range R>
    static int IndexOf(const R& list, const ItemOf<R>& obj) {
        int index = 0;
        for (const auto& item : list) {
            if (item == obj) return index;
            ++index;
        }
        return -1;
    }

    // The first item that is a TOut (lists of pointers to a base); the call names TOut.
    template <typename TOut, std::ranges::input_range R>
    static bool TryFind(const R& list, std::type_identity_t<TOut*>& result) {
        for (const auto& item : list) {
            if (auto* match = dynamic_cast<TOut*>(std::to_address(item))) {
                result = match;
                return true;
            }
        }
        result = nullptr;
        return false;
    }

    // --- searches by condition

    template <std::ranges::input_range R, std::predicate<const ItemOf<R>&> C>
    static bool TryFind(const R& sequence, C condition, ItemOf<R>& item) {
        for (const auto& candidate : sequence) {
            if (condition(candidate)) {
                item = candidate;
                return true;
            }
        }
        item = ItemOf<R>{};
        return false;
    }
    template <std::ranges::input_range R, std::predicate<const ItemOf<R>&> C>
    static bool TryFindBy(const R& list, C condition, ItemOf<R>& item) {
        return TryFind(list, condition, item);
    }
    template <std::ranges::bidirectional_range R, std::predicate<const ItemOf<R>&> C>
    static bool TryFindFromEndBy(const R& list, C condition, ItemOf<R>& item) {
        return TryFind(std::views::reverse(list), condition, item);
    }

    // The first match; without one, logs the error and gives the default.
    template <std::ranges::input_range R, std::predicate<const ItemOf<R>&> C>
    static ItemOf<R> Find(const R& sequence, C condition) {
        ItemOf<R> item{};
        if (!TryFind(sequence, condition, item)) Engine::Log::Error("cannot find item in list by condition");
        return item;
    }

    // A fold from the first item: running = comparer(running, next). IndexOutOfRangeError on an
    // empty list.
    template <std::ranges::input_range R, std::invocable<const ItemOf<R>&, const ItemOf<R>&> F>
    static ItemOf<R> Find(const R& list, F comparer) {
        auto it = std::ranges::begin(list);
        if (it == std::ranges::end(list))
            throw Engine::IndexOutOfRangeError("Index was outside the bounds of the array.");
        ItemOf<R> running = *it;
        for (++it; it != std::ranges::end(list); ++it) running = comparer(running, *it);
        return running;
    }

    // The last item. An absent or empty list logs why and fails.
    template <typename T>
    static const T& Last(const std::vector<T>* list) {
        if (!list) {
            Engine::Log::Error("you try remove last from null list");
            throw Engine::NullReferenceError("Object reference not set to an instance of an object.");
        }
        return Last(*list);
    }
    template <typename T>
    static const T& Last(const std::vector<T>& list) {
        if (list.empty()) {
            Engine::Log::Error("you try remove last from empty list");
            throw Engine::ArgumentOutOfRangeError("index", "-1");
        }
        return list.back();
    }

    // --- random picks (through the engine's random source)

    // An item at a random index; the default for an empty list.
    template <typename T>
    static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // min(count, size) items drawn without replacement.
    template <typename T>
    static std::vector<T> GetRandomRange(const std::vector<T>& list, int count) {
        std::vector<T> pool = list;
        std::vector<T> result;
        const size_t wanted = std::min(static_cast<size_t>(std::max(count, 0)), list.size());
        while (result.size() < wanted) {
            T item = GetRandom(pool);
            pool.erase(std::ranges::find(pool, item));
            result.push_back(std::move(item));
        }
        return result;
    }

    // --- sizing: grow at the end with default items, shrink from the front

    template <typename T>
    static void ResizeTop(std::vector<T>& list, int count) {
        while (static_cast<int>(list.size()) < count) list.emplace_back();
    }
    template <typename T>
    static void ResizeBottom(std::vector<T>& list, int count) {
        const size_t keep = static_cast<size_t>(std::max(count, 0));
        if (list.size() > keep)
            list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - keep));
    }
    template <typename T>
    static void Resize(std::vector<T>& list, int count) {
        ResizeTop(list, count);
        ResizeBottom(list, count);
    }

    // --- additions

    // The box's minimum corner, then its maximum corner.
    static void Add(std::vector<glm::vec3>& points, const Engine::Bounds& box) {
        points.push_back(box.Min());
        points.push_back(box.Max());
    }

    template <typename T>
    static void AddUnique(std::vector<T>& list, const T& data) {
        if (std::ranges::find(list, data) == list.end()) list.push_back(data);
    }
    template <typename T, std::ranges::input_range R>
    requires std::convertible_to<ItemOf<R>, T>
    static void AddRangeUnique(std::vector<T>& list, const R& addList) {
        for (const auto& item : addList) AddUnique(list, static_cast<T>(item));
    }

    template <typename T>
    requires Entries::Disposable<T>
    static void DisposeItems(std::vector<T>& list, bool clear) {
        for (auto& item : list) Entries::Deref(item).Dispose();
        if (clear) list.clear();
    }

    // --- views and conversions

    // The items from last to first, lazily.
    template <std::ranges::bidirectional_range R>
    static auto Inverse(R& list) {
        return std::views::reverse(std::views::all(list));
    }

    // The list itself, or an empty one for an absent list.
    template <typename T>
    static const std::vector<T>& NullToNone(const std::vector<T>* list) {
        static const std::vector<T> none;
        return list ? *list : none;
    }

    template <std::ranges::input_range R>
    static std::vector<ItemOf<R>> ToArrayOrEmpty(const R* sequence) {
        if (!sequence) return {};
        return std::vector<ItemOf<R>>(std::ranges::begin(*sequence), std::ranges::end(*sequence));
    }

    // The items' texts joined with separator.
    template <std::ranges::input_range R>
    static std::string ToString(const R& sequence, std::string_view separator) {
        return fmt::format("{}", fmt::join(sequence, separator));
    }

protected:
    static int FreeIdBelowMax(std::vector<int> ids, int minID) {
        if (ids.empty()) return minID;
        std::ranges::sort(ids);
        const int max = ids.back();
        for (long long candidate = minID; candidate < max; ++candidate)
            if (!std::ranges::binary_search(ids, static_cast<int>(candidate))) return static_cast<int>(candidate);
        if (max == INT_MAX) return NoFreeId();
        return max + 1;
    }

private:
    template <typename T>
    static bool SameObject(const T& a, const T& b) {
        if constexpr (std::is_pointer_v<T> || requires { a.get(); }) return std::to_address(a) == std::to_address(b);
        else return std::addressof(a) == std::addressof(b);
    }

    static long long NumberAfterRemoving(std::string name, const std::string& prefix);
    [[gnu::cold]] static int NoFreeId();
};

}  // namespace Quenby::ToolKit
