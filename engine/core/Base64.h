#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Base64 {

// Standard alphabet with '=' padding, no line breaks.
std::string Encode(std::span<const std::uint8_t> bytes);
// ArgumentError for text that is not padded standard Base64.
std::vector<std::uint8_t> Decode(std::string_view text);

}  // namespace Engine::Base64
