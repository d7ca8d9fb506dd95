#pragma once
#include "engine/core/Errors.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace Quenby::ToolKit {

// Searches over lists of entries that carry an id (GetID(), on the entry or through a pointer).
struct ListExtensions {
    ListExtensions() = delete;

    template <typename T>
    static bool ContainsId(const std::vector<T>& list, int id) {
        return FindById(list, id) != nullptr;
    }

    // The first entry with that id, or null.
    template <typename T>
    static const T* FindById(const std::vector<T>& list, int id) {
        auto it = std::find_if(list.begin(), list.end(), [id](const T& item) { return IdOf(item) == id; });
        return it == list.end() ? nullptr : &*it;
    }
    template <typename T>
    static T* FindById(std::vector<T>& list, int id) {
        return const_cast<T*>(FindById(static_cast<const std::vector<T>&>(list), id));
    }

    // The lowest id from minID up, below the list's highest id, that no entry uses; the
    // highest id plus one when there is none; minID for an empty list.
    template <typename T>
    static int FindNewId(const std::vector<T>& list, int minID) {
        if (list.empty()) return minID;
        std::vector<int> ids;
        ids.reserve(list.size());
        for (const T& item : list) ids.push_back(IdOf(item));
        std::sort(ids.begin(), ids.end());
        const int max = ids.back();
        for (long long candidate = minID; candidate < max; ++candidate)
            if (!std::binary_search(ids.begin(), ids.end(), static_cast<int>(candidate))) return static_cast<int>(candidate);
        if (max == INT_MAX) throw Engine::InvalidOperationError("no free id left");
        return max + 1;
    }

private:
    template <typename T>
    static int IdOf(const T& item) {
        if constexpr (requires { item->GetID(); })
            return item->GetID();
        else
            return item.GetID();
    }
};

}  // namespace Quenby::ToolKit
