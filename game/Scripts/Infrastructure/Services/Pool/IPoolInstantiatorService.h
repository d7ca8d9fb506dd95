#pragma once
#include "engine/core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"
#include "game/Scripts/Infrastructure/Services/Pool/PooledCast.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Pool {

// Hands out pooled clones the way the instantiator hands out new ones: each form takes
// an object from the pool service and then places it.
class IPoolInstantiatorService {
public:
    virtual ~IPoolInstantiatorService() = default;
    using TemplatePtr = std::shared_ptr<const Engine::Template>;

    // At the scene root, world position 0.
    virtual RespawnableBehaviour* InstantiateObject(const TemplatePtr& source) = 0;
    // At world position `at`.
    virtual RespawnableBehaviour* InstantiateObject(const TemplatePtr& source, Engine::Vec3 at) = 0;
    virtual RespawnableBehaviour* InstantiateObject(const TemplatePtr& source, Engine::Vec3 at,
                                                    Engine::Quat rotation) = 0;
    // Under `parent` at local position `at` and local rotation `rotation`.
    virtual RespawnableBehaviour* InstantiateObject(const TemplatePtr& source, Engine::SceneObject* parent,
                                                    Engine::Vec3 at, Engine::Quat rotation) = 0;
    // Under `parent` at local position 0.
    virtual RespawnableBehaviour* InstantiateObject(const TemplatePtr& source, Engine::SceneObject* parent) = 0;

    template <typename T>
    T* Instantiate(const TemplatePtr& source) {
        return PooledCast<T>(InstantiateObject(source));
    }
    template <typename T>
    T* Instantiate(const TemplatePtr& source, Engine::Vec3 at) {
        return PooledCast<T>(InstantiateObject(source, at));
    }
    template <typename T>
    T* Instantiate(const TemplatePtr& source, Engine::Vec3 at, Engine::Quat rotation) {
        return PooledCast<T>(InstantiateObject(source, at, rotation));
    }
    template <typename T>
    T* Instantiate(const TemplatePtr& source, Engine::SceneObject* parent, Engine::Vec3 at, Engine::Quat rotation) {
        return PooledCast<T>(InstantiateObject(source, parent, at, rotation));
    }
    template <typename T>
    T* Instantiate(const TemplatePtr& source, Engine::SceneObject* parent) {
        return PooledCast<T>(InstantiateObject(source, parent));
    }
};

}  // namespace Scripts::Infrastructure::Services::Pool
