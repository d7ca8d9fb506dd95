#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace Engine {

class Collider;
class PhysicsWorld;

// A body that the physics world moves. A dynamic body drives its object's transform (code
// that moves the transform moves the body there); a kinematic one follows its transform and
// pushes dynamic bodies aside without being pushed. Its shape is made of the enabled
// colliders on its own object.
//
// Template fields: "mass" (kg, above 0), "kinematic", "useGravity", "drag" and
// "angularDrag" (damping, 0 to 1 per second).
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float Mass() const { return _mass; }
    void SetMass(float kilograms);
    bool IsKinematic() const { return _kinematic; }
    // Switching to kinematic stops the body; switching back lets gravity and contacts act.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return _drag; }
    float AngularDrag() const { return _angularDrag; }

    // World values; while the body is out of the world they are kept and applied on entry.
    // Velocities of a kinematic body are always zero. Metres per second, radians per second.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 metresPerSecond);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 radiansPerSecond);
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Quat Rotation() const;
    void SetRotation(Quat world);

    bool InWorld() const { return _inWorld; }

    void Load(const TemplateFields& fields) override;

    // For the physics world and its joints.
    btRigidBody& Native() { return *_body; }
    // Rebuilds the shape from the colliders on its object that are in the world.
    void RebuildShape();
    void Leave();
    void TakePoseFromTransform();
    void WritePoseToTransform();
    int Depth() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyMassAndKind();
    void ReAdd();
    // Empties the shape and lets its colliders go.
    void DetachColliders();

    float _mass = 1;
    bool _kinematic = false;
    bool _useGravity = true;
    float _drag = 0;
    float _angularDrag = 0.05f;
    Vec3 _pendingVelocity{0, 0, 0};
    Vec3 _pendingAngularVelocity{0, 0, 0};
    std::unique_ptr<btCompoundShape> _shape;
    std::unique_ptr<btRigidBody> _body;
    std::vector<Collider*> _colliders;  // the colliders the shape is made of
    PhysicsWorld* _world = nullptr;
    bool _inWorld = false;
    Vec3 _writtenPosition{0, 0, 0};  // the pose last written to the transform, to see code's moves
    Quat _writtenRotation;
};

}  // namespace Engine
