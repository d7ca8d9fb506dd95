/*
 * Runs the subclass hook before deactivating the object and tells the pool last.
 */
#include "game/Scripts/Infrastructure/Services/Pool/RespawnableBehaviour.h"

#include "engine/scene/SceneObject.h"

namespace Scripts::Infrastructure::Services::Pool {

void RespawnableBehaviour::Despawn() {
    OnDespawn();
    Object().SetActive(false);
    Despawned.Invoke(this);
}

}  // namespace Scripts::Infrastructure::Services::Pool
