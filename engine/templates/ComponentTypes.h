#pragma once
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Engine {

// Component types that templates and scene files may name. Each layer registers its
// own at start-up (RegisterEngineComponents, Scripts::RegisterGameComponents, ...).
namespace ComponentTypes {

void Register(const std::string& name, std::type_index type, std::function<std::unique_ptr<Component>()> factory);

template <typename T>
void Register(const std::string& name) {
    Register(name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
}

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
