#pragma once
#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "game/Scripts/Infrastructure/Services/Pool/RespawnableBehaviour.h"

namespace Scripts::Infrastructure::Services::Pool {

// A pooled object as the type its caller asked for; an invalid-cast error if it is not one.
template <typename T>
T* PooledCast(RespawnableBehaviour* pooled) {
    if (auto* typed = dynamic_cast<T*>(pooled)) return typed;
    throw Engine::InvalidCastError("'" + pooled->Object().Name() + "' is not of the requested type");
}

}  // namespace Scripts::Infrastructure::Services::Pool
