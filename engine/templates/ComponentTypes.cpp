#include "engine/templates/ComponentTypes.h"

#include <map>

namespace Engine::ComponentTypes {
namespace {
struct Registry {
    std::map<std::string, std::function<std::unique_ptr<Component>()>> factories;
    std::map<std::type_index, std::string> names;
};
Registry& Get() {
    static Registry registry;
    return registry;
}
}  // namespace

void Register(const std::string& name, std::type_index type, std::function<std::unique_ptr<Component>()> factory) {
    Get().factories[name] = std::move(factory);
    Get().names.insert_or_assign(type, name);
}

std::unique_ptr<Component> Create(const std::string& name) {
    auto it = Get().factories.find(name);
    return it == Get().factories.end() ? nullptr : it->second();
}

bool IsRegistered(const std::string& name) { return Get().factories.count(name) > 0; }

std::string NameOf(std::type_index type) {
    auto it = Get().names.find(type);
    return it == Get().names.end() ? std::string() : it->second;
}

}  // namespace Engine::ComponentTypes
