#pragma once
#include "engine/core/Math.h"
#include "engine/loop/FrameLoop.h"

#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;

namespace Engine {

class Runtime;
class RigidBody;
class Collider;
class ConfigurableJoint;

// The physics world of one engine, over Bullet. In the physics phase of every frame it
// takes the poses of kinematic bodies (and of dynamic ones that code moved) from their
// transforms, runs as many fixed steps as the frame's scaled time fills, and writes the
// dynamic bodies' poses back to their transforms, parents before children. With the time
// scale at 0 nothing moves. Metres, seconds and kilograms throughout.
//
// Bodies, colliders and joints enter and leave it themselves as their components become
// active and inactive; the world only refers to them.
class PhysicsWorld {
public:
    // The physics world of the runtime, made and attached on first use.
    static PhysicsWorld& Of(Runtime& runtime);

    explicit PhysicsWorld(FrameLoop& loop);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static constexpr float DefaultFixedStep = 1.0f / 60.0f;
    // A frame that lasts longer than this many fixed steps drops the rest: a long stall
    // must not make the next frames spend all their time catching up.
    static constexpr int MaxStepsPerFrame = 8;

    Vec3 Gravity() const { return _gravity; }
    float FixedStep() const { return _fixedStep; }
    // Seconds of scaled time per step; a value that is not above 0 is refused.
    void SetFixedStep(float seconds);
    long long StepsTaken() const { return _stepsTaken; }

    // What the physics phase runs with the frame's scaled time step.
    void Advance(float scaledSeconds);

    btDiscreteDynamicsWorld& Native() { return *_world; }

    // Bookkeeping of the components.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(ConfigurableJoint& joint);
    void AddStaticCollider(Collider& collider);
    void RemoveStaticCollider(Collider& collider);
    // The body on the collider's object takes the collider into its shape, or the collider
    // stands alone as a static one, or leaves the world, as its state asks.
    void RefreshCollider(Collider& collider);

private:
    void TakePosesFromScene();
    // A static collider's shape scaled and placed as its transform stands now.
    void PlaceStatic(Collider& collider);
    void WritePosesToScene();
    void ConnectJoints();

    FrameLoop& _loop;
    FrameLoop::HookId _hook = 0;
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<RigidBody*> _bodies;
    std::vector<Collider*> _statics;
    std::vector<ConfigurableJoint*> _joints;
    Vec3 _gravity{0, -9.81f, 0};
    float _fixedStep = DefaultFixedStep;
    float _accumulated = 0;  // scaled seconds not yet stepped
    long long _stepsTaken = 0;
};

}  // namespace Engine
