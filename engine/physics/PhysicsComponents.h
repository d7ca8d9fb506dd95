#pragma once

namespace Engine {

// Registers RigidBody, Collider and ConfigurableJoint for templates and scene files.
void RegisterPhysicsComponents();

}  // namespace Engine
