/*
 * A plain entry with both texts public, so a reader can default-construct it and fill the fields
 * afterwards, while GetKey returns a copy of the key.
 */
#pragma once
#include "game/Quenby/ToolKit/IKeyContainer.h"

#include <string>

namespace Quenby::ToolKit {

// A fallback text for a localisation key.
class LocalizationKeyContainer : public IKeyContainer {
public:
    LocalizationKeyContainer(std::string key = {}, std::string fallbackValue = {})
        : key(std::move(key)), fallbackValue(std::move(fallbackValue)) {}
    std::string GetKey() const override { return key; }

    std::string key;
    std::string fallbackValue;
};

}  // namespace Quenby::ToolKit
