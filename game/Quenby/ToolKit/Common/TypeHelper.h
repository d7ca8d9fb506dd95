#pragma once
#include "engine/templates/ComponentTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Quenby::ToolKit {

// Type lookups over the engine's registry of component types. A type is found by its full
// C++ name ("Scripts::UI::Screens::VideoScreen"); its module is the top-level namespace of
// that name ("Engine", "Scripts", ...), and modules come in the order their first type was
// registered.
struct TypeHelper {
    TypeHelper() = delete;

    // Absent for an empty name or a type nobody registered.
    static std::optional<std::type_index> FindType(std::string_view fullName);
    // Searches `module` first, then every module.
    static std::optional<std::type_index> FindType(std::string_view fullName, std::optional<std::string_view> module);

    // Every registered type that derives from TBase (or is TBase), in module order and then
    // registration order. Registered types are creatable, so none is abstract.
    template <typename TBase>
    static std::vector<std::type_index> FindTypesOfBase() {
        std::vector<std::type_index> found;
        for (const Engine::ComponentTypes::TypeEntry& entry : InModuleOrder()) {
            try {
                entry.throwPointer();
            } catch (TBase*) {
                found.push_back(entry.type);
            } catch (...) {}
        }
        return found;
    }

    static std::string ModuleOf(std::type_index type);

private:
    static std::vector<Engine::ComponentTypes::TypeEntry> InModuleOrder();
};

}  // namespace Quenby::ToolKit
