#pragma once
#include "engine/scene/Component.h"
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/Installer.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"

#include <type_traits>

namespace Scripts::Infrastructure::Initialization::InstallersBase {

// The service pointer an installer makes: owned for plain objects, a scene component's
// own pointer for component services (the scene keeps those).
template <typename TImplementation>
using ServicePtr = std::conditional_t<std::is_base_of_v<Engine::Component, TImplementation>, TImplementation*,
                                      std::shared_ptr<TImplementation>>;

// Makes the implementation, prepares it, then registers it; Setup runs before anyone
// can fetch the service.
template <typename TImplementation, typename TService>
class ServiceInstaller : public Installer {
    static_assert(std::is_base_of_v<TService, TImplementation>);

public:
    void InstallBindings() override {
        ServicePtr<TImplementation> implementation = GetService();
        Setup(implementation);
        if constexpr (std::is_pointer_v<ServicePtr<TImplementation>>)
            Services::DiContainer::Register<TService>(implementation);
        else Services::DiContainer::Register<TService>(std::shared_ptr<TService>(implementation));
    }

protected:
    virtual ServicePtr<TImplementation> GetService() = 0;
    virtual void Setup(ServicePtr<TImplementation> implementation) {}
};

}  // namespace Scripts::Infrastructure::Initialization::InstallersBase
