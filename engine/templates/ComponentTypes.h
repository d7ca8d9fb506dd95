#pragma once
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

// Component types that templates and scene files may name. Each layer registers its
// own at start-up (RegisterUIComponents, RegisterPhysicsComponents, Scripts::RegisterGameComponents, ...).
namespace ComponentTypes {

// What the registry knows of one type. `throwPointer` throws a null pointer of the type, so
// that a catch clause can tell at run time whether it derives from a given base.
struct TypeEntry {
    std::string name;
    std::type_index type;
    void (*throwPointer)();
};

void Register(const std::string& name, std::type_index type, std::function<std::unique_ptr<Component>()> factory,
              void (*throwPointer)());

template <typename T>
void Register(const std::string& name) {
    Register(
        name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, [] { throw static_cast<T*>(nullptr); });
}

// Every registered type, in the order of registration (a name registered again keeps its place).
std::vector<TypeEntry> All();

// Null when the name is not registered.
std::unique_ptr<Component> Create(const std::string& name);
bool IsRegistered(const std::string& name);
// The registered name of a type; empty if it is not registered.
std::string NameOf(std::type_index type);
template <typename T>
std::string NameOf() {
    return NameOf(std::type_index(typeid(T)));
}

}  // namespace ComponentTypes
}  // namespace Engine
