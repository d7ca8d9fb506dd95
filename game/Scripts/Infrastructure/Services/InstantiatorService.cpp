/*
 * Passes object creation and cloning on to the world of the current runtime. The forms that take a
 * position clone first and then set the pose on the new object's transform; the others return what
 * the world made. Nothing is kept here between calls.
 */
#include "game/Scripts/Infrastructure/Services/InstantiatorService.h"

#include "engine/runtime/Runtime.h"

namespace Scripts::Infrastructure::Services {
namespace {
// Looked up again on every call, so no reference to a world is held from one call to the next.
Engine::World& World() { return Engine::Runtime::Current().GetWorld(); }
}  // namespace

Engine::SceneObject* InstantiatorService::Create(const std::string& name, Engine::SceneObject* parent) {
    return World().CreateObject(name, parent);
}

Engine::SceneObject* InstantiatorService::InstantiateObject(const Engine::Template& source, Engine::Vec3 at,
                                                            Engine::Quat rotation) {
    Engine::SceneObject* object = World().Instantiate(source);
    // Until these two setters have run, the clone does not have the requested pose.
    object->GetTransform().SetPosition(at);
    object->GetTransform().SetRotation(rotation);
    return object;
}

Engine::SceneObject* InstantiatorService::InstantiateObject(const Engine::Template& source) {
    return World().Instantiate(source);
}

Engine::SceneObject* InstantiatorService::InstantiateObject(const Engine::Template& source, Engine::Vec3 position,
                                                            Engine::Quat rotation, Engine::SceneObject* parent) {
    Engine::SceneObject* object = World().Instantiate(source, parent);
    // Set after the parent is attached, and in world space: under an unrotated, unscaled parent at
    // x = 5, a position of x = 7 leaves the clone at local x = 2.
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(rotation);
    return object;
}

Engine::SceneObject* InstantiatorService::InstantiateObject(const Engine::Template& source,
                                                            Engine::SceneObject* parent) {
    return World().Instantiate(source, parent);
}

void InstantiatorService::DontDestroyOnLoad(Engine::SceneObject* object) { World().KeepAcrossLoads(object); }

}  // namespace Scripts::Infrastructure::Services
