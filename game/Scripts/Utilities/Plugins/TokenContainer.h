#pragma once
#include <string>

namespace Scripts::Utilities::Plugins {

// A plain id and token pair.
struct TokenContainer {
    int id = 0;
    std::string token;
};

}  // namespace Scripts::Utilities::Plugins
