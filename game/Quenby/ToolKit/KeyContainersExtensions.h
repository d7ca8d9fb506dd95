#pragma once
#include "game/Quenby/ToolKit/KeyContainer.h"
#include "game/Quenby/ToolKit/KeyTokenContainer.h"

#include <string>
#include <utility>
#include <vector>

namespace Quenby::ToolKit {

// Builders of settings lists for editor tooling; ids are the items' indexes.
struct KeyContainersExtensions {
    KeyContainersExtensions() = delete;

    static std::vector<KeyContainer> ToKeyContainerList(const std::vector<std::string>& keys) {
        std::vector<KeyContainer> list;
        list.reserve(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) list.emplace_back(static_cast<int>(i), keys[i]);
        return list;
    }

    // One entry per pair, in the pairs' order: key and token.
    template <typename TContainer = KeyTokenContainer>
    static std::vector<TContainer> ToKeyTokenContainerList(
        const std::vector<std::pair<std::string, std::string>>& pairs) {
        std::vector<TContainer> list;
        list.reserve(pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i)
            list.emplace_back(static_cast<int>(i), pairs[i].first, pairs[i].second);
        return list;
    }
};

}  // namespace Quenby::ToolKit
