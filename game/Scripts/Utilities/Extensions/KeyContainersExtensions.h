/*
 * Forwards to the toolkit's list builders so that game code gets the entry types it uses: plain
 * keys become the toolkit's own KeyContainer, while pairs become the game's KeyTokenContainer,
 * which is passed as the template argument.
 */
#pragma once
#include "game/Quenby/ToolKit/KeyContainersExtensions.h"
#include "game/Scripts/Utilities/Plugins/KeyTokenContainer.h"

namespace Scripts::Utilities::Extensions {

// The toolkit's builders, making the game layer's key and token entries.
struct KeyContainersExtensions {
    KeyContainersExtensions() = delete;

    static std::vector<Quenby::ToolKit::KeyContainer> ToKeyContainerList(const std::vector<std::string>& keys) {
        return Quenby::ToolKit::KeyContainersExtensions::ToKeyContainerList(keys);
    }
    static std::vector<Plugins::KeyTokenContainer> ToKeyTokenContainerList(
        const std::vector<std::pair<std::string, std::string>>& pairs) {
        return Quenby::ToolKit::KeyContainersExtensions::ToKeyTokenContainerList<Plugins::KeyTokenContainer>(pairs);
    }
};

}  // namespace Scripts::Utilities::Extensions
