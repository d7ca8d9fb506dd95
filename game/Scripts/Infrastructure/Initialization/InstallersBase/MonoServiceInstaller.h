#pragma once
#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"
#include "engine/templates/ComponentTypes.h"
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/ServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/IInstantiatorService.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

namespace Scripts::Infrastructure::Initialization::InstallersBase {

// For services that are scene components: copies the first packed template in
// "Services" that holds a TImplementation, as a child of the given parent.
template <typename TImplementation, typename TService>
class MonoServiceInstaller : public ServiceInstaller<TImplementation, TService> {
public:
    static constexpr const char* ServicesPath = "Services";

    // Fetches the instantiator at once: constructing before it is registered fails.
    explicit MonoServiceInstaller(Engine::SceneObject* parent)
        : _parent(parent), _instantiator(Services::DiContainer::Get<Services::IInstantiatorService>()) {}

protected:
    TImplementation* GetService() override {
        Engine::Resources& resources = Engine::Runtime::Current().GetResources();
        auto templates = resources.LoadAll<Engine::Template>(ServicesPath);
        for (const auto& source : templates)
            if (source->RootHas<TImplementation>())
                return _instantiator->Instantiate<TImplementation>(*source, _parent);
        throw Engine::IndexOutOfRangeError(fmt::format(
            "Index was outside the bounds of the array: no template in {} has a {} component",
            resources.FileOf(ServicesPath, "").string(), Engine::ComponentTypes::NameOf<TImplementation>()));
    }

    Engine::SceneObject* _parent;  // not owned
    Scripts::Infrastructure::Services::ServiceHandle<Services::IInstantiatorService> _instantiator;
};

}  // namespace Scripts::Infrastructure::Initialization::InstallersBase
