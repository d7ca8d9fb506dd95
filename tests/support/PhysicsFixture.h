#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"

#include <string>

namespace TestSupport {

// A stepped engine with a physics world and helpers to place a ground and bodies.
class PhysicsFixture : public EngineFixture {
protected:
    Engine::PhysicsWorld& Physics() { return Engine::PhysicsWorld::Of(Runtime()); }

    // A static slab whose top face is at y = 0.
    Engine::Collider* AddGround() {
        auto* ground = World().CreateObject("Ground");
        ground->GetTransform().SetLocalPosition({0, -0.5f, 0});
        auto* collider = ground->AddComponent<Engine::Collider>();
        collider->SetBox({0, 0, 0}, {40, 1, 40});
        return collider;
    }

    // A ball of radius 0.5 m with its centre at `at`.
    Engine::RigidBody* AddBall(const std::string& name, Engine::Vec3 at, bool kinematic = false) {
        auto* ball = World().CreateObject(name);
        ball->GetTransform().SetLocalPosition(at);
        ball->AddComponent<Engine::Collider>()->SetSphere({0, 0, 0}, 0.5f);
        auto* body = ball->AddComponent<Engine::RigidBody>();
        body->SetKinematic(kinematic);
        return body;
    }
};

}  // namespace TestSupport
