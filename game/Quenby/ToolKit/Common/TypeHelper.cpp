/*
 * Finds registered component types by full name, taking the module from the name itself. FindType
 * scans the list that InModuleOrder has grouped by module. Nothing is cached: each lookup with a
 * non-empty name copies and sorts the registry again.
 */
#include "game/Quenby/ToolKit/Common/TypeHelper.h"

#include "engine/core/TypeName.h"

#include <algorithm>

namespace Quenby::ToolKit {
namespace {
using Engine::ComponentTypes::TypeEntry;

std::optional<std::type_index> FindIn(const std::vector<TypeEntry>& entries, std::string_view fullName,
                                      std::optional<std::string_view> module) {
    // The first match in the given order wins; without a module, no entry is skipped.
    for (const TypeEntry& entry : entries) {
        if (module && TypeHelper::ModuleOf(entry.type) != *module) continue;
        if (Engine::TypeName(entry.type) == fullName) return entry.type;
    }
    return std::nullopt;
}
}  // namespace

std::string TypeHelper::ModuleOf(std::type_index type) {
    const std::string name = Engine::TypeName(type);
    const size_t end = name.find("::");
    // A name without "::" belongs to the module with the empty name.
    return end == std::string::npos ? std::string() : name.substr(0, end);
}

std::vector<TypeEntry> TypeHelper::InModuleOrder() {
    std::vector<TypeEntry> entries = Engine::ComponentTypes::All();
    std::vector<std::string> modules;
    for (const TypeEntry& entry : entries)
        if (std::ranges::find(modules, ModuleOf(entry.type)) == modules.end()) modules.push_back(ModuleOf(entry.type));
    // The sort key is the module's position in the order of first appearance, and stability keeps
    // registration order inside a module. Types registered as A::X, B::Y, A::Z come out as A::X,
    // A::Z, B::Y.
    std::ranges::stable_sort(entries, {}, [&modules](const TypeEntry& entry) {
        return std::ranges::find(modules, ModuleOf(entry.type)) - modules.begin();
    });
    return entries;
}

std::optional<std::type_index> TypeHelper::FindType(std::string_view fullName) {
    return FindType(fullName, std::nullopt);
}

std::optional<std::type_index> TypeHelper::FindType(std::string_view fullName, std::optional<std::string_view> module) {
    if (fullName.empty()) return std::nullopt;
    const std::vector<TypeEntry> entries = InModuleOrder();
    // The module is a preference and not a filter: if it lacks the name, the search goes on
    // through all modules.
    if (module)
        if (auto found = FindIn(entries, fullName, module)) return found;
    return FindIn(entries, fullName, std::nullopt);
}

}  // namespace Quenby::ToolKit
