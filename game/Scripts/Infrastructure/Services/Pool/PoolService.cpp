/*
 * Maps each template to its pool and makes missing pools on demand. Lookups go through Find, which
 * also drops an entry whose pool is gone, so such a template counts as having no pool. GetObject
 * falls back to CreatePool, which fills the new pool before recording it. Keys compare by pointer,
 * so two separate Template objects get separate pools even if their names match.
 */
#include "game/Scripts/Infrastructure/Services/Pool/PoolService.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Scripts::Infrastructure::Services::Pool {

Pool* PoolService::Find(const std::shared_ptr<const Engine::Template>& poolTemplate) {
    auto it = _pools.find(poolTemplate);
    if (it == _pools.end()) return nullptr;
    if (Pool* pool = it->second.Get()) return pool;
    _pools.erase(it);  // its object was destroyed by someone else
    return nullptr;
}

RespawnableBehaviour* PoolService::GetObject(const std::shared_ptr<const Engine::Template>& poolTemplate) {
    if (!poolTemplate) throw Engine::NullReferenceError("template is null");
    Pool* pool = Find(poolTemplate);
    if (!pool) {
        Engine::Log::Warning("{} pool not exists", poolTemplate->Name());
        // The new pool starts with ten clones; the Get below takes one and leaves nine free.
        pool = CreatePool(PoolConfig(poolTemplate, DefaultPoolSize));
    }
    return pool->Get();
}

Pool* PoolService::CreatePool(const PoolConfig& poolConfig) {
    if (!poolConfig.Template()) throw Engine::NullReferenceError("template is null");
    // Checked first, so a duplicate leaves no stray pool of clones behind.
    if (Find(poolConfig.Template()))
        throw Engine::ArgumentError("An item with the same key has already been added. Key: " +
                                    poolConfig.Template()->Name());
    Engine::SceneObject* object = Object().GetWorld().CreateObject(poolConfig.Template()->Name() + " Pool", &Object());
    auto* pool = object->AddComponent<Pool>();
    pool->Setup(poolConfig);
    pool->Initialize();
    // Recorded only once Initialize has succeeded, so a template that cannot be cloned gains no
    // entry.
    _pools[poolConfig.Template()] = pool->Weak<Pool>();
    return pool;
}

void PoolService::DestroyPool(const std::shared_ptr<const Engine::Template>& poolTemplate) {
    Pool* pool = Find(poolTemplate);
    if (!pool)
        throw Engine::KeyNotFoundError("The given key '" + (poolTemplate ? poolTemplate->Name() : std::string("null")) +
                                       "' was not present in the dictionary.");
    pool->Destroy();
    // Erased at once, so a new pool for this template can be created without waiting for the weak
    // reference to die.
    _pools.erase(poolTemplate);
}

}  // namespace Scripts::Infrastructure::Services::Pool
