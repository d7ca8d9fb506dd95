#pragma once
#include "game/Quenby/ToolKit/IIDContainer.h"

#include <string>

namespace Quenby::ToolKit {

// An analytics event entry: its key and the event token.
class KeyTokenContainer : public IIDContainer {
public:
    KeyTokenContainer(int id = 0, std::string key = {}, std::string token = {})
        : id(id), key(std::move(key)), token(std::move(token)) {}
    int GetID() const override { return id; }

    int id;
    std::string key;
    std::string token;
};

}  // namespace Quenby::ToolKit
