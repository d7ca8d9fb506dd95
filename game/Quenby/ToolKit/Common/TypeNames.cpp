/*
 * Gives type names, either whole or cut after the last namespace separator.
 */
#include "game/Quenby/ToolKit/Common/TypeNames.h"

#include "engine/core/TypeName.h"

namespace Quenby::ToolKit::TypeNames {

std::string Full(const std::type_info& type) { return Engine::TypeName(type); }

std::string Short(const std::type_info& type) {
    const std::string full = Full(type);
    // The last "::" outside template brackets ends the namespaces.
    std::size_t start = 0;
    int depth = 0;
    // For "A::B<C::D>" start ends at 3, giving "B<C::D>"; the inner separator sits at depth 1 and
    // is passed over.
    for (std::size_t i = 0; i + 1 < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        else if (full[i] == '>') --depth;
        else if (depth == 0 && full[i] == ':' && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

}  // namespace Quenby::ToolKit::TypeNames
