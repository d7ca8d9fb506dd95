/*
 * Keeps the process-wide table of component types that can be created by name. Register updates
 * three views of it together: name to factory, type to name, and a list in order of registration.
 * Create and NameOf answer from the maps, while All hands out a copy of the list.
 */
#include "engine/templates/ComponentTypes.h"

#include <algorithm>
#include <map>

namespace Engine::ComponentTypes {
namespace {
struct Registry {
    std::map<std::string, std::function<std::unique_ptr<Component>()>> factories;
    std::map<std::type_index, std::string> names;
    std::vector<TypeEntry> entries;
};
Registry& Get() {
    // Built on the first call, so another file's static initialiser may already register types.
    static Registry registry;
    return registry;
}
}  // namespace

void Register(const std::string& name, std::type_index type, std::function<std::unique_ptr<Component>()> factory,
              void (*throwPointer)()) {
    Registry& registry = Get();
    registry.factories[name] = std::move(factory);
    registry.names.insert_or_assign(type, name);
    auto same = std::find_if(registry.entries.begin(), registry.entries.end(),
                             [&name](const TypeEntry& entry) { return entry.name == name; });
    // A repeated name overwrites its entry in place, just as its factory was replaced above, so
    // the list holds no name twice.
    if (same != registry.entries.end()) *same = TypeEntry{name, type, throwPointer};
    else registry.entries.push_back(TypeEntry{name, type, throwPointer});
}

std::vector<TypeEntry> All() { return Get().entries; }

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
