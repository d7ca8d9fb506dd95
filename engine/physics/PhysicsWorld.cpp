/*
 * Steps Bullet in fixed slices of the frame's time and keeps the scene and the simulation in
 * agreement. The frame loop's hook calls Advance, which banks the time and, when at least one step
 * is due, takes poses in, connects waiting joints, steps, and writes poses out. Components enter
 * and leave through the Add, Remove and Refresh methods, which keep three lists of plain pointers;
 * whatever is listed must be removed before it is destroyed. A collider is either part of a body's
 * shape or a static object of its own, and RefreshCollider moves it between the two.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Errors.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace Engine {
namespace {

using BulletMath::ToBullet;

template <typename T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
    if (PhysicsWorld* world = runtime.Find<PhysicsWorld>()) return *world;
    return runtime.Attach(std::make_unique<PhysicsWorld>(runtime.Loop()));
}

// Bullet's world keeps plain pointers to the four parts made before it. Members are built in
// declaration order and destroyed in reverse, so _world must stay declared after them.
PhysicsWorld::PhysicsWorld(FrameLoop& loop)
    : _loop(loop),
      _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get())) {
    _world->setGravity(ToBullet(_gravity));
    _hook = _loop.AddHook(FramePhase::Physics, [this] { Advance(_loop.GetClock().DeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures this, so it goes first. Joints are then taken apart before the bodies
    // their constraints refer to.
    _loop.RemoveHook(_hook);
    // The scene has gone before the facilities, so its components have left already; what
    // is left here belongs to objects never freed through the scene.
    for (ConfigurableJoint* joint : std::vector<ConfigurableJoint*>(_joints)) joint->Disconnect();
    for (RigidBody* body : std::vector<RigidBody*>(_bodies)) body->Leave();
    // Walks a copy, because RemoveStaticCollider erases from _statics.
    for (Collider* collider : std::vector<Collider*>(_statics)) RemoveStaticCollider(*collider);
}

void PhysicsWorld::SetFixedStep(float seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) throw ArgumentError("the physics step must be longer than 0 seconds", "seconds");
    _fixedStep = seconds;
}

void PhysicsWorld::Advance(float scaledSeconds) {
    if (scaledSeconds <= 0) return;
    _accumulated += scaledSeconds;
    int steps = 0;
    // A little slack, so that frames as long as the step are not left a rounding short.
    while (_accumulated + _fixedStep * 1e-3f >= _fixedStep && steps < MaxStepsPerFrame) {
        // With steps of 1/60 s, a frame of 0.025 s runs one step and carries 0.0083 s; a second
        // such frame then has 0.0333 s and runs two.
        _accumulated -= _fixedStep;
        ++steps;
    }
    // After a stall of 1 s, 8 steps use 0.133 s and the 0.867 s left is cut to one step's worth.
    if (steps == MaxStepsPerFrame) _accumulated = std::min(_accumulated, _fixedStep);
    // The slack in the loop can take the remainder slightly below zero.
    _accumulated = std::max(_accumulated, 0.0f);
    if (steps == 0) return;
    // Poses come in before joints connect, because TryConnect measures its rest frames from the
    // bodies' Bullet transforms.
    TakePosesFromScene();
    ConnectJoints();
    for (int i = 0; i < steps; ++i) {
        for (ConfigurableJoint* joint : _joints) joint->ApplySoftLimit();
        // With 0 substeps Bullet advances once by exactly the time given and leaves the time
        // keeping to Advance.
        _world->stepSimulation(_fixedStep, 0, _fixedStep);
        ++_stepsTaken;
    }
    WritePosesToScene();
}

void PhysicsWorld::TakePosesFromScene() {
    for (RigidBody* body : _bodies) body->TakePoseFromTransform();
    for (Collider* collider : _statics) {
        PlaceStatic(*collider);
        // Moving the object does not move its bounding box in the broadphase; without this,
        // contacts would be sought at the old place.
        _world->updateSingleAabb(collider->StaticObject());
    }
}

void PhysicsWorld::PlaceStatic(Collider& collider) {
    const Transform& transform = collider.GetTransform();
    // Scale goes on the shape because a Bullet transform holds only rotation and position.
    collider.NativeShape().setLocalScaling(ToBullet(transform.LossyScale()));
    collider.StaticObject()->setWorldTransform(
        ToBullet(transform.TransformPoint(collider.Center()), transform.Rotation()));
}

void PhysicsWorld::WritePosesToScene() {
    // Parents first: a child's world pose is set relative to where its parent now is.
    std::vector<RigidBody*> order(_bodies);
    std::stable_sort(order.begin(), order.end(), [](RigidBody* a, RigidBody* b) { return a->Depth() < b->Depth(); });
    for (RigidBody* body : order) body->WritePoseToTransform();
}

void PhysicsWorld::ConnectJoints() {
    for (ConfigurableJoint* joint : _joints) joint->TryConnect();
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end()) _bodies.push_back(&body);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    // Constraints must go before the body leaves. The joints stay listed, so ConnectJoints can
    // join them again once the bodies are back.
    for (ConfigurableJoint* joint : _joints)
        if (joint->Uses(body)) joint->Disconnect();
    std::vector<Collider*> held;
    // Gathered before Leave, while the colliders still name this body as theirs.
    for (Collider* collider : body.Object().GetComponents<Collider>())
        if (collider->AttachedBody() == &body) held.push_back(collider);
    body.Leave();
    Erase(_bodies, &body);
    // Its colliders stand alone now, as static ones, while they are still in the world.
    for (Collider* collider : held) RefreshCollider(*collider);
}

void PhysicsWorld::AddJoint(ConfigurableJoint& joint) {
    if (std::find(_joints.begin(), _joints.end(), &joint) == _joints.end()) _joints.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint& joint) { Erase(_joints, &joint); }

void PhysicsWorld::AddStaticCollider(Collider& collider) {
    if (collider.StaticObject()) return;
    btCollisionObject& object = collider.MakeStaticObject();
    // Placed before it is added, so that Bullet computes its first bounding box from the right
    // pose.
    PlaceStatic(collider);
    // Static colliders meet everything except one another.
    _world->addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    _statics.push_back(&collider);
}

void PhysicsWorld::RemoveStaticCollider(Collider& collider) {
    btCollisionObject* object = collider.StaticObject();
    if (!object) return;
    // Bullet must let go of the object before DropStaticObject gives it up.
    _world->removeCollisionObject(object);
    collider.DropStaticObject();
    Erase(_statics, &collider);
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
    RigidBody* body = collider.Object().GetComponent<RigidBody>();
    if (body && body->InWorld()) {
        // The static object goes first, or the collider would be in the world twice: alone and
        // within the body's shape.
        RemoveStaticCollider(collider);
        body->RebuildShape();
        return;
    }
    if (collider.InWorld()) AddStaticCollider(collider);
    else RemoveStaticCollider(collider);
}

}  // namespace Engine
