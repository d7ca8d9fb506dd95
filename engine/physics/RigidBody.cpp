/*
 * Couples one Bullet rigid body with the transform of its scene object. Settings live in fields
 * and are pushed into Bullet together by ApplyMassAndKind, in the world or out of it. On enable
 * the body takes the transform's pose, joins the physics world and builds a compound shape from
 * the object's colliders; Leave undoes this and keeps a dynamic body's velocities for the next
 * entry. In between, TakePoseFromTransform carries poses into Bullet and WritePoseToTransform
 * carries a dynamic body's pose back. Both record the pose last exchanged, which tells moves made
 * by code from those of the simulation.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Errors.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

namespace Engine {
namespace {

using BulletMath::FromBullet;
using BulletMath::ToBullet;

// Below these a pose read back from the transform counts as the one written to it.
constexpr float SamePositionMetres = 1e-5f;
// For unit quaternions the dot is the cosine of half the angle between them, so differences up to
// about 0.001 radians (0.06 degrees) count as no turn.
constexpr float SameRotationDot = 1 - 1e-7f;

}  // namespace

// With no motion state, poses pass only through the body's world transform. Bullet keeps a raw
// pointer to the shape, so _shape is declared before _body and is destroyed after it.
RigidBody::RigidBody() : _shape(std::make_unique<btCompoundShape>()) {
    _body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(_mass, nullptr, _shape.get()));
    _body->setUserPointer(this);
    _body->setDamping(_drag, _angularDrag);
}

// Out of the world by now: objects are deactivated before they are freed.
RigidBody::~RigidBody() = default;

void RigidBody::SetMass(float kilograms) {
    // Written as a negation so that NaN is refused too.
    if (!(kilograms > 0)) throw ArgumentError("a body's mass must be above 0", "mass");
    _mass = kilograms;
    ApplyMassAndKind();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    // The broadphase files kinematic and dynamic bodies apart, so the body is added anew.
    ReAdd();
}

void RigidBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    ApplyMassAndKind();
}

void RigidBody::ApplyMassAndKind() {
    int flags = _body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (_kinematic) {
        _body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        _body->setMassProps(0, btVector3(0, 0, 0));
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
        _body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        _body->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Zero inertia would keep the body from turning at all, so a body without child shapes
        // gets a stand-by value: a mass of 2 gives 0.2 about each axis.
        if (_shape->getNumChildShapes() > 0) _shape->calculateLocalInertia(_mass, inertia);
        else inertia = btVector3(1, 1, 1) * (_mass * 0.1f);  // no shape yet: a small ball's
        _body->setMassProps(_mass, inertia);
        // Forced, because Bullet's plain setActivationState cannot leave DISABLE_DEACTIVATION, the
        // state a kinematic body was put in.
        _body->forceActivationState(ACTIVE_TAG);
        _body->activate(true);
    }
    // Bullet's addRigidBody gives a dynamic body the world's gravity unless this flag is set, so
    // zeroing the gravity alone would not survive the next add.
    _body->setFlags(_useGravity ? _body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : _body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet stores gravity as a force, acceleration times mass, so this has to come after
    // setMassProps.
    _body->setGravity(_useGravity && _world ? ToBullet(_world->Gravity()) : btVector3(0, 0, 0));
    _body->updateInertiaTensor();
}

void RigidBody::ReAdd() {
    if (!_inWorld) {
        ApplyMassAndKind();
        return;
    }
    _world->Native().removeRigidBody(_body.get());
    ApplyMassAndKind();
    _world->Native().addRigidBody(_body.get());
}

Vec3 RigidBody::Velocity() const {
    if (_kinematic) return {0, 0, 0};
    return _inWorld ? FromBullet(_body->getLinearVelocity()) : _pendingVelocity;
}

void RigidBody::SetVelocity(Vec3 metresPerSecond) {
    if (_kinematic) return;
    _pendingVelocity = metresPerSecond;
    _body->setLinearVelocity(ToBullet(metresPerSecond));
    // Setting a velocity does not wake a sleeping Bullet body, so it would stay where it is
    // without this.
    if (_inWorld) _body->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    if (_kinematic) return {0, 0, 0};
    return _inWorld ? FromBullet(_body->getAngularVelocity()) : _pendingAngularVelocity;
}

void RigidBody::SetAngularVelocity(Vec3 radiansPerSecond) {
    if (_kinematic) return;
    _pendingAngularVelocity = radiansPerSecond;
    _body->setAngularVelocity(ToBullet(radiansPerSecond));
    if (_inWorld) _body->activate(true);
}

Vec3 RigidBody::Position() const { return GetTransform().Position(); }

void RigidBody::SetPosition(Vec3 world) {
    GetTransform().SetPosition(world);
    if (_inWorld) TakePoseFromTransform();
}

Quat RigidBody::Rotation() const { return GetTransform().Rotation(); }

void RigidBody::SetRotation(Quat world) {
    GetTransform().SetRotation(world);
    if (_inWorld) TakePoseFromTransform();
}

void RigidBody::Load(const TemplateFields& fields) {
    const float mass = fields.Get<float>("mass", 1.0f);
    if (!(mass > 0)) fields.Fail("mass", "a body's mass must be above 0");
    _mass = mass;
    _kinematic = fields.Get<bool>("kinematic", false);
    _useGravity = fields.Get<bool>("useGravity", true);
    _drag = fields.Get<float>("drag", 0.0f);
    _angularDrag = fields.Get<float>("angularDrag", 0.05f);
    _body->setDamping(_drag, _angularDrag);
    ApplyMassAndKind();
}

void RigidBody::OnEnable() {
    _world = &PhysicsWorld::Of(Object().GetWorld().Owner());
    const Transform& transform = GetTransform();
    _body->setWorldTransform(ToBullet(transform.Position(), transform.Rotation()));
    _body->setInterpolationWorldTransform(_body->getWorldTransform());
    _writtenPosition = transform.Position();
    _writtenRotation = transform.Rotation();
    _world->AddBody(*this);
    // Has to be set before RebuildShape, which returns at once for a body that is out of the
    // world.
    _inWorld = true;
    RebuildShape();  // also adds it to the simulation
    if (!_kinematic) {
        _body->setLinearVelocity(ToBullet(_pendingVelocity));
        _body->setAngularVelocity(ToBullet(_pendingAngularVelocity));
    }
}

void RigidBody::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

void RigidBody::Leave() {
    if (!_inWorld) return;
    // Read before the removal, so that a body leaving at 3 m/s enters again at 3 m/s. A kinematic
    // body leaves the pending values untouched.
    if (!_kinematic) {
        _pendingVelocity = FromBullet(_body->getLinearVelocity());
        _pendingAngularVelocity = FromBullet(_body->getAngularVelocity());
    }
    _world->Native().removeRigidBody(_body.get());
    _inWorld = false;
    DetachColliders();
}

void RigidBody::DetachColliders() {
    for (Collider* collider : _colliders) collider->SetAttachedBody(nullptr);
    _colliders.clear();
    while (_shape->getNumChildShapes() > 0) _shape->removeChildShapeByIndex(0);
}

// Takes the body out of the simulation while its shape changes and adds it again at the end, so
// the broadphase gets the new bounds. On first entry the body is not in Bullet's world yet, hence
// the isInWorld check.
void RigidBody::RebuildShape() {
    if (!_inWorld) return;
    btDiscreteDynamicsWorld& world = _world->Native();
    if (_body->isInWorld()) world.removeRigidBody(_body.get());
    DetachColliders();
    // Scaling applies relative to the current one: start the children from none.
    _shape->setLocalScaling(btVector3(1, 1, 1));
    for (Collider* collider : Object().GetComponents<Collider>()) {
        if (!collider->InWorld()) continue;
        _world->RemoveStaticCollider(*collider);
        collider->SetAttachedBody(this);
        _colliders.push_back(collider);
        collider->NativeShape().setLocalScaling(btVector3(1, 1, 1));
        _shape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(collider->Center())),
                              &collider->NativeShape());
    }
    // Scales the children present and their offsets, so it comes after the loop: a centre at (1,
    // 0, 0) under a scale of 2 ends up at (2, 0, 0).
    _shape->setLocalScaling(ToBullet(GetTransform().LossyScale()));
    _shape->recalculateLocalAabb();
    ApplyMassAndKind();  // inertia of the new shape, and the kind before the broadphase files it
    world.addRigidBody(_body.get());
}

void RigidBody::TakePoseFromTransform() {
    const Transform& transform = GetTransform();
    const Vec3 position = transform.Position();
    const Quat rotation = transform.Rotation();
    if (!_kinematic) {
        // The absolute value is needed because q and -q are the same rotation. An unmoved dynamic
        // body returns here, so it is neither woken nor set back to a rounded pose.
        const bool moved = glm::length(position - _writtenPosition) > SamePositionMetres ||
                           std::abs(glm::dot(rotation, _writtenRotation)) < SameRotationDot;
        if (!moved) return;
        _body->activate(true);
    }
    _body->setWorldTransform(ToBullet(position, rotation));
    // Bullet interpolates from this second transform, so leaving the old pose in it would show the
    // jump as a motion.
    _body->setInterpolationWorldTransform(_body->getWorldTransform());
    _writtenPosition = position;
    _writtenRotation = rotation;
}

void RigidBody::WritePoseToTransform() {
    if (_kinematic) return;
    const btTransform& pose = _body->getWorldTransform();
    Transform& transform = GetTransform();
    transform.SetPosition(FromBullet(pose.getOrigin()));
    transform.SetRotation(glm::normalize(FromBullet(pose.getRotation())));
    // Read back instead of copied from Bullet: the next comparison is against what the transform
    // returns, rounding included.
    _writtenPosition = transform.Position();
    _writtenRotation = transform.Rotation();
}

int RigidBody::Depth() const {
    int depth = 0;
    for (const SceneObject* p = Object().Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

}  // namespace Engine
