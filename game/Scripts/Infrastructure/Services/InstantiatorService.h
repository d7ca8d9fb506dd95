/*
 * Declares the implementation of the instantiator interface that works directly on the engine's
 * world. It adds no fields, so its instances are interchangeable.
 */
#pragma once
#include "game/Scripts/Infrastructure/Services/IInstantiatorService.h"

namespace Scripts::Infrastructure::Services {

// The engine's object creation and cloning, passed on unchanged.
class InstantiatorService : public IInstantiatorService {
public:
    // The default parent applies to calls made through this class; a call through the interface
    // uses the default declared there.
    Engine::SceneObject* Create(const std::string& name, Engine::SceneObject* parent = nullptr) override;
    Engine::SceneObject* InstantiateObject(const Engine::Template& source, Engine::Vec3 at,
                                           Engine::Quat rotation) override;
    Engine::SceneObject* InstantiateObject(const Engine::Template& source) override;
    // Position and rotation are world values here too, not relative to the parent.
    Engine::SceneObject* InstantiateObject(const Engine::Template& source, Engine::Vec3 position, Engine::Quat rotation,
                                           Engine::SceneObject* parent) override;
    Engine::SceneObject* InstantiateObject(const Engine::Template& source, Engine::SceneObject* parent) override;
    void DontDestroyOnLoad(Engine::SceneObject* object) override;
};

}  // namespace Scripts::Infrastructure::Services
