#pragma once
#include "game/Scripts/Infrastructure/Services/Pool/PoolConfig.h"
#include "game/Scripts/Infrastructure/Services/Pool/PooledCast.h"

namespace Scripts::Infrastructure::Services::Pool {

class Pool;

// One pool per template.
class IPoolService {
public:
    virtual ~IPoolService() = default;

    // An active pooled clone of `poolTemplate`, as T. A template without a pool gets one.
    template <typename T>
    T* Get(const std::shared_ptr<const Engine::Template>& poolTemplate) {
        return PooledCast<T>(GetObject(poolTemplate));
    }
    virtual RespawnableBehaviour* GetObject(const std::shared_ptr<const Engine::Template>& poolTemplate) = 0;
    // A second pool for one template is an ArgumentError (duplicate key).
    virtual Pool* CreatePool(const PoolConfig& poolConfig) = 0;
    // Destroys the pool with its free clones. A template without a pool is a KeyNotFoundError.
    virtual void DestroyPool(const std::shared_ptr<const Engine::Template>& poolTemplate) = 0;
};

}  // namespace Scripts::Infrastructure::Services::Pool
