#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "game/Scripts/Infrastructure/Services/Pool/IPoolService.h"
#include "game/Scripts/Infrastructure/Services/Pool/Pool.h"

#include <map>

namespace Scripts::Infrastructure::Services::Pool {

// The pools, each on its own object under this service's object.
class PoolService : public Engine::Component, public IPoolService {
public:
    // Size of the pool made for a template that is asked for without one.
    static constexpr int DefaultPoolSize = 10;

    RespawnableBehaviour* GetObject(const std::shared_ptr<const Engine::Template>& poolTemplate) override;
    Pool* CreatePool(const PoolConfig& poolConfig) override;
    void DestroyPool(const std::shared_ptr<const Engine::Template>& poolTemplate) override;

private:
    Pool* Find(const std::shared_ptr<const Engine::Template>& poolTemplate);

    std::map<std::shared_ptr<const Engine::Template>, Engine::WeakRef<Pool>> _pools;
};

}  // namespace Scripts::Infrastructure::Services::Pool
