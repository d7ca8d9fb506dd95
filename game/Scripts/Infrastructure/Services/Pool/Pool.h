#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "game/Scripts/Infrastructure/Services/Pool/PoolConfig.h"
#include "game/Scripts/Infrastructure/Services/Pool/RespawnableBehaviour.h"

#include <optional>
#include <vector>

namespace Scripts::Infrastructure::Services::Pool {

// Clones of one template, on its own scene object. Free clones are inactive children of
// that object; the one returned last is handed out first. An empty pool warns and grows
// by one clone; it never shrinks.
class Pool : public Engine::Component {
public:
    void Setup(PoolConfig config);
    // Makes the configured number of clones.
    void Initialize();
    // An active clone at the scene root, world position 0.
    RespawnableBehaviour* Get();
    // Destroys the pool's object with its free clones; clones that are out stay.
    void Destroy();

    int FreeCount() const { return static_cast<int>(_freeObjects.size()); }

protected:
    // Clones that are out outlive the pool: they must no longer call back into it.
    void OnDestroy() override;

private:
    void CreateObject();
    void Push(RespawnableBehaviour* clone);
    void Clone_OnDespawned(RespawnableBehaviour* clone);

    std::optional<PoolConfig> _config;
    std::vector<Engine::WeakRef<RespawnableBehaviour>> _freeObjects;  // a stack: back is next
    std::vector<Engine::WeakRef<RespawnableBehaviour>> _clones;       // every clone made
};

}  // namespace Scripts::Infrastructure::Services::Pool
