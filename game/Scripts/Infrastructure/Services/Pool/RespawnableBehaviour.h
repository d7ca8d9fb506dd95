#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Scripts::Infrastructure::Services::Pool {

class Pool;

// The base of every pooled object: Despawn() gives the object back to its pool.
class RespawnableBehaviour : public Engine::Component {
public:
    // Calls OnDespawn(), deactivates the object, then raises Despawned.
    void Despawn();

    Engine::Event<RespawnableBehaviour*> Despawned;

protected:
    virtual void OnDespawn() {}

private:
    friend class Pool;
    bool _inPool = false;  // set by the pool while the object waits on its free stack
};

}  // namespace Scripts::Infrastructure::Services::Pool
