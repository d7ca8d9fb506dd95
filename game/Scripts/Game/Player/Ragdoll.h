#pragma once
#include "engine/scene/Component.h"
#include "game/Scripts/Game/Player/TransformData.h"

#include <vector>

namespace Engine {
class Animation;
class Collider;
class RigidBody;
class SceneObject;
}  // namespace Engine

namespace Scripts::Game::Player {

// Switches a character between its animated pose (bones kinematic, the main collider and
// the animation on) and a limp body that physics drives (bones dynamic, their colliders on).
//
// Template fields: "glider" (an object, hidden when the body goes limp), "rootBones" (the
// root of the bone hierarchy), "mainCollider" (an object with the character's own collider).
class Ragdoll : public Engine::Component {
public:
    // Back to animated, at the pose recorded at creation, the own body at rest. The glider
    // is not shown again.
    void Setup();
    // Go limp.
    void MakePhysical();

    void Load(const Engine::TemplateFields& fields) override;

protected:
    void Awake() override;

private:
    // Bones dynamic with their colliders on, the animation, main collider and own body
    // still; or the other way round.
    void SetLimp(bool limp);

    Engine::SceneObject* _glider = nullptr;
    Engine::SceneObject* _rootBones = nullptr;
    Engine::Collider* _mainCollider = nullptr;
    std::vector<Engine::RigidBody*> _bonesRigidbodies;
    std::vector<Engine::Collider*> _bonesColliders;
    Engine::RigidBody* _rigidbody = nullptr;
    std::vector<TransformData> _transformData;
    Engine::Animation* _bodyAnimation = nullptr;
};

}  // namespace Scripts::Game::Player
