/*
 * Decides whether an address may be fetched by taking it apart from the left: characters, scheme,
 * "//", then host. The first test that fails gives the reason, and the path is not examined
 * further.
 */
#include "engine/net/WebUrl.h"

#include <cctype>

namespace Engine::WebUrl {

Checked Check(std::string_view address) {
    for (unsigned char c : address)
        // Spaces and control characters would end up in the request line.
        if (c <= 0x20 || c == 0x7f) return {std::nullopt, "address contains a space or a control character"};
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {std::nullopt, "address has no scheme"};
    std::string scheme;
    for (char c : address.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https")
        return {std::nullopt, "scheme '" + scheme + "' is not allowed (only http and https)"};
    std::string_view rest = address.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return {std::nullopt, "address is not absolute"};
    std::string_view authority = rest.substr(2);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    if (authority.empty() || authority[0] == ':') return {std::nullopt, "address has no host"};
    return {scheme + std::string(address.substr(colon)), {}};
}

std::string Printable(std::string_view address) {
    std::string text(address);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

}  // namespace Engine::WebUrl
