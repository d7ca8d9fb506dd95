#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The addresses the engine fetches from outside: http and https only. Every other scheme
// (file:, data:, concat:, ftp:, ...) and anything that is not a plain absolute address is
// refused before a connection is made.
namespace WebUrl {

// The address as libcurl's URL parser writes it back (scheme in lower case, bytes outside
// ASCII percent-encoded), or why it is refused.
struct Checked {
    std::optional<std::string> url;
    std::string reason;  // set when url is empty
};
Checked Check(std::string_view address);

// The host an address names (lower case as given; empty when it is not a web address).
std::string HostOf(std::string_view address);

// The address for a message or a log line: control characters shown as '?'.
std::string Printable(std::string_view address);

inline bool IsWeb(std::string_view address) { return Check(address).url.has_value(); }

}  // namespace WebUrl
}  // namespace Engine
