/*
 * Serves the pooled instantiator interface from a single pool service. The handle is taken once,
 * in the constructor, and used by every override; the typed Instantiate forms of the base class
 * reach the same overrides.
 */
#pragma once
#include "game/Scripts/Infrastructure/Services/Pool/IPoolInstantiatorService.h"
#include "game/Scripts/Infrastructure/Services/Pool/IPoolService.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

namespace Scripts::Infrastructure::Services::Pool {

class PoolInstantiatorService : public IPoolInstantiatorService {
public:
    // Takes the pool service from the registry: it must be installed first.
    PoolInstantiatorService();

    RespawnableBehaviour* InstantiateObject(const TemplatePtr& source) override;
    RespawnableBehaviour* InstantiateObject(const TemplatePtr& source, Engine::Vec3 at) override;
    RespawnableBehaviour* InstantiateObject(const TemplatePtr& source, Engine::Vec3 at, Engine::Quat rotation) override;
    RespawnableBehaviour* InstantiateObject(const TemplatePtr& source, Engine::SceneObject* parent, Engine::Vec3 at,
                                            Engine::Quat rotation) override;
    RespawnableBehaviour* InstantiateObject(const TemplatePtr& source, Engine::SceneObject* parent) override;

private:
    // A copy of the registry's handle: refilling the slot later does not change it. If it refers
    // to a component whose scene has freed it, using it throws.
    Scripts::Infrastructure::Services::ServiceHandle<IPoolService> _pool;
};

}  // namespace Scripts::Infrastructure::Services::Pool
