#pragma once
#include "engine/core/Random.h"

#include <utility>
#include <vector>

namespace Scripts::Extensions {

struct IListExtensions {
    IListExtensions() = delete;

    // In place: item i swaps with a random item from [i, count), for i from 0 up.
    template <typename T>
    static void RandomShuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i)
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(Engine::Random::Range(i, count))]);
    }
};

}  // namespace Scripts::Extensions
