#pragma once
#include "game/Quenby/ToolKit/IIDContainer.h"

#include <string>

namespace Quenby::ToolKit {

// A keyed entry of a settings list, named by its id.
class KeyContainer : public IIDContainer {
public:
    KeyContainer(int id = 0, std::string key = {}) : id(id), key(std::move(key)) {}
    int GetID() const override { return id; }

    int id;
    std::string key;
};

}  // namespace Quenby::ToolKit
