/*
 * Supplies the number parsing behind default names: it strips the prefix wherever it occurs and
 * reads the rest as an int, or gives -1.
 */
#include "game/Quenby/ToolKit/Extensions/ListExtensions.h"

#include <charconv>

namespace Quenby::ToolKit {

long long ListExtensions::NumberAfterRemoving(std::string name, const std::string& prefix) {
    // An empty prefix would match forever without shortening the name.
    if (!prefix.empty())
        for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at)) name.erase(at, prefix.size());
    int number = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, number);
    return ec == std::errc() && ptr == end && !name.empty() ? number : -1;
}

}  // namespace Quenby::ToolKit
