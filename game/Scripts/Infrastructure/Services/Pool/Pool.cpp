/*
 * Moves clones between a free stack and the callers that use them. Get pops a clone, and the
 * clone's Despawned event brings it back through Clone_OnDespawned; _inPool records which side it
 * is on. Setup must come before Initialize, since the clone count and the template both come from
 * the stored configuration. Both lists hold weak references, because a clone can be destroyed
 * outside the pool.
 */
#include "game/Scripts/Infrastructure/Services/Pool/Pool.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Scripts::Infrastructure::Services::Pool {

void Pool::Setup(PoolConfig config) { _config = std::move(config); }

void Pool::Initialize() {
    if (!_config) throw Engine::InvalidOperationError("pool has no configuration");
    // A size of zero or less makes nothing here; the first Get then makes a clone on demand.
    for (int i = 0; i < _config->Size(); ++i) CreateObject();
}

void Pool::CreateObject() {
    Engine::SceneObject* object = Object().GetWorld().Instantiate(*_config->Template(), &Object());
    auto* clone = object->GetComponent<RespawnableBehaviour>();
    if (!clone) {
        object->Destroy();
        throw Engine::InvalidCastError("'" + _config->Template()->Name() + "' has no RespawnableBehaviour");
    }
    object->SetActive(false);
    // Drops entries for clones destroyed elsewhere, so dead references do not pile up as the pool
    // refills.
    std::erase_if(_clones, [](const auto& weak) { return !weak.Alive(); });
    clone->Despawned.Add(Engine::Delegate<void(RespawnableBehaviour*)>::Bind<&Pool::Clone_OnDespawned>(this));
    _clones.push_back(clone->Weak<RespawnableBehaviour>());
    Push(clone);
}

void Pool::Push(RespawnableBehaviour* clone) {
    clone->_inPool = true;
    _freeObjects.push_back(clone->Weak<RespawnableBehaviour>());
}

RespawnableBehaviour* Pool::Get() {
    RespawnableBehaviour* clone = nullptr;
    // Skips dead entries: with only one dead entry on the stack, the first pass pops it and the
    // second finds the stack empty and makes a new clone.
    while (!clone) {
        if (_freeObjects.empty()) {
            Engine::Log::Warning("There are too few " + _config->Template()->Name() + " objects in the pool");
            CreateObject();
        }
        clone = _freeObjects.back().Get();  // null if something else destroyed it
        _freeObjects.pop_back();
    }
    clone->_inPool = false;
    Engine::SceneObject& object = clone->Object();
    object.SetParent(nullptr);
    object.GetTransform().SetPosition({});
    object.SetActive(true);
    return clone;
}

void Pool::Clone_OnDespawned(RespawnableBehaviour* clone) {
    if (clone->_inPool) return;  // despawned twice: it must not be handed out twice
    clone->Object().SetParent(&Object(), false);
    clone->GetTransform().SetLocalPosition({});
    Push(clone);
}

void Pool::Destroy() { Object().Destroy(); }

void Pool::OnDestroy() {
    // Bound to the same method and object as in CreateObject, so it matches the handler added
    // there.
    const auto handler = Engine::Delegate<void(RespawnableBehaviour*)>::Bind<&Pool::Clone_OnDespawned>(this);
    for (const auto& weak : _clones)
        if (RespawnableBehaviour* clone = weak.Get()) clone->Despawned.Remove(handler);
    _clones.clear();
    _freeObjects.clear();
}

}  // namespace Scripts::Infrastructure::Services::Pool
