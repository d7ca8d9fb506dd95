/*
 * Takes clones from the pool service and places them for the caller. Each form first gets an
 * object from the pool, then changes only what its arguments name: forms without a parent set
 * world values, forms with one attach the clone and set local values.
 */
#include "game/Scripts/Infrastructure/Services/Pool/PoolInstantiatorService.h"

#include "game/Scripts/Infrastructure/Services/DiContainer.h"

namespace Scripts::Infrastructure::Services::Pool {

// The pool service must be registered before this object is made, or Get throws a
// NullReferenceError. The handle is kept for all later calls.
PoolInstantiatorService::PoolInstantiatorService() : _pool(DiContainer::Get<IPoolService>()) {}

RespawnableBehaviour* PoolInstantiatorService::InstantiateObject(const TemplatePtr& source) {
    return _pool->GetObject(source);
}

RespawnableBehaviour* PoolInstantiatorService::InstantiateObject(const TemplatePtr& source, Engine::Vec3 at) {
    RespawnableBehaviour* pooled = _pool->GetObject(source);
    // Only the position is set; the rotation stays as the pool handed it out.
    pooled->GetTransform().SetPosition(at);
    return pooled;
}

RespawnableBehaviour* PoolInstantiatorService::InstantiateObject(const TemplatePtr& source, Engine::Vec3 at,
                                                                 Engine::Quat rotation) {
    RespawnableBehaviour* pooled = _pool->GetObject(source);
    pooled->GetTransform().SetPosition(at);
    pooled->GetTransform().SetRotation(rotation);
    return pooled;
}

RespawnableBehaviour* PoolInstantiatorService::InstantiateObject(const TemplatePtr& source, Engine::SceneObject* parent,
                                                                 Engine::Vec3 at, Engine::Quat rotation) {
    RespawnableBehaviour* pooled = _pool->GetObject(source);
    // Attached before the pose is set, so that the local values count from the new parent: under
    // an unrotated, unscaled parent at x = 10, a local x of 2 ends at world x = 12.
    pooled->Object().SetParent(parent, false);
    pooled->GetTransform().SetLocalPosition(at);
    pooled->GetTransform().SetLocalRotation(rotation);
    return pooled;
}

RespawnableBehaviour* PoolInstantiatorService::InstantiateObject(const TemplatePtr& source,
                                                                 Engine::SceneObject* parent) {
    RespawnableBehaviour* pooled = _pool->GetObject(source);
    pooled->Object().SetParent(parent, false);
    // Puts the clone on the parent's origin; no rotation is set in this form.
    pooled->GetTransform().SetLocalPosition({});
    return pooled;
}

}  // namespace Scripts::Infrastructure::Services::Pool
