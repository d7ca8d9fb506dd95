#pragma once
#include <string>

namespace Scripts::Utilities::Plugins {

// The game layer's key and token entry, of the same shape as the toolkit's.
struct KeyTokenContainer {
    KeyTokenContainer(int id = 0, std::string key = {}, std::string token = {})
        : id(id), key(std::move(key)), token(std::move(token)) {}
    int GetID() const { return id; }

    int id;
    std::string key;
    std::string token;
};

}  // namespace Scripts::Utilities::Plugins
