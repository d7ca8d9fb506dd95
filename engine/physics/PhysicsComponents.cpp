/*
 * Ties each physics component type to the name that templates use for it, so a name changed here
 * must change in them too.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/templates/ComponentTypes.h"

namespace Engine {

void RegisterPhysicsComponents() {
    using ComponentTypes::Register;
    Register<RigidBody>("RigidBody");
    Register<Collider>("Collider");
    Register<ConfigurableJoint>("ConfigurableJoint");
}

}  // namespace Engine
