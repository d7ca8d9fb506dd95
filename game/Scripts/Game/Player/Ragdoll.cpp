/*
 * Flips a character between animation and physics by switching two groups in opposite directions:
 * the bones' bodies and colliders, and the character's own body, collider and animation. Awake
 * collects these parts and records the local poses that Setup later writes back. Parts that were
 * not found are left out of the switch.
 */
#include "game/Scripts/Game/Player/Ragdoll.h"

#include "engine/animation/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

namespace Scripts::Game::Player {
namespace {

// Every T at or below `node`, depth first, inactive objects included.
template <typename T>
void CollectBelow(const Engine::SceneObject& node, std::vector<T*>& found) {
    // The node itself counts too, so a body or collider on the root bone is included.
    for (T* component : node.GetComponents<T>()) found.push_back(component);
    for (int i = 0; i < node.ChildCount(); ++i) CollectBelow(*node.Child(i), found);
}

void RecordPoses(Engine::SceneObject& node, std::vector<TransformData>& poses) {
    // Only the nodes below the starting one are recorded, so restoring the poses does not move the
    // character's own object.
    for (int i = 0; i < node.ChildCount(); ++i) {
        Engine::Transform& transform = node.Child(i)->GetTransform();
        poses.emplace_back(transform, transform.LocalPosition(), transform.LocalRotation());
        RecordPoses(*node.Child(i), poses);
    }
}

}  // namespace

void Ragdoll::Load(const Engine::TemplateFields& fields) {
    _glider = fields.Object("glider");
    _rootBones = fields.Object("rootBones");
    _mainCollider = fields.ComponentRef<Engine::Collider>("mainCollider");
}

void Ragdoll::Awake() {
    if (_rootBones) {
        CollectBelow(*_rootBones, _bonesRigidbodies);
        CollectBelow(*_rootBones, _bonesColliders);
    }
    _bodyAnimation = Object().GetComponentInChildren<Engine::Animation>(/*includeInactive=*/true);
    _rigidbody = Object().GetComponent<Engine::RigidBody>();
    // This covers the whole hierarchy under the character, not just the bones, and must happen
    // before physics or animation has changed the pose that is to be restored.
    RecordPoses(Object(), _transformData);
}

void Ragdoll::SetLimp(bool limp) {
    for (Engine::RigidBody* body : _bonesRigidbodies) body->SetKinematic(!limp);
    for (Engine::Collider* collider : _bonesColliders) collider->SetEnabled(limp);
    if (_bodyAnimation) _bodyAnimation->SetEnabled(!limp);
    if (_mainCollider) _mainCollider->SetEnabled(!limp);
    if (_rigidbody) _rigidbody->SetKinematic(limp);
}

void Ragdoll::MakePhysical() {
    SetLimp(true);
    if (_glider) _glider->SetActive(false);
}

void Ragdoll::Setup() {
    // The bones turn kinematic before their poses are written, so physics no longer drives them
    // away from the restored pose.
    SetLimp(false);
    for (const TransformData& data : _transformData) {
        data.Transform().SetLocalPosition(data.Position());
        data.Transform().SetLocalRotation(data.Rotation());
    }
    if (_rigidbody) {
        // The own body gets the default rotation, not a recorded one, and its position is left as
        // it is.
        _rigidbody->SetRotation(Engine::Quat{});
        _rigidbody->SetVelocity({0, 0, 0});
        _rigidbody->SetAngularVelocity({0, 0, 0});
    }
}

}  // namespace Scripts::Game::Player
