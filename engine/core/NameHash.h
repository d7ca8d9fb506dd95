#pragma once
#include <cstdint>
#include <string_view>

namespace Engine {

// The engine's stable 32-bit hash of a name (FNV-1a over its UTF-8 bytes), the same on
// every platform and run; animation parameters and nodes are looked up by it.
constexpr std::int32_t NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace Engine
