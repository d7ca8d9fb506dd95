#pragma once
#include <string>

namespace Scripts::Utilities::Plugins {

// A plain id and token pair of the game's plugin data. Nothing uses it at run time; the
// token holder that async methods pass around is the toolkit's Quenby::ToolKit::TokenContainer.
struct TokenContainer {
    int id = 0;
    std::string token;
};

}  // namespace Scripts::Utilities::Plugins
