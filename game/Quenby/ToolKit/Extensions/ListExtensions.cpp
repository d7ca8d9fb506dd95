/*
 * Helpers for the default-name and free-id searches.
 */
#include "game/Quenby/ToolKit/Extensions/ListExtensions.h"

#include "game/Quenby/ToolKit/Common/IDHelper.h"
#include "game/Quenby/ToolKit/Extensions/StringExtensions.h"

namespace Quenby::ToolKit {

long long ListExtensions::NumberAfterRemoving(std::string name, const std::string& prefix) {
    // An empty prefix would match forever while erasing nothing. Otherwise each occurrence goes,
    // not just a leading one: "ab1ab2" without "ab" reads as 12.
    if (!prefix.empty())
        for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
            name.erase(at, prefix.size());
    return StringExtensions::ConvertToInt(name, -1);
}

int ListExtensions::NoFreeId() {
    Engine::Log::Error("no free id left");
    return IDHelper::Invalid;
}

}  // namespace Quenby::ToolKit
