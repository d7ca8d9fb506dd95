#pragma once
#include "engine/physics/ConfigurableJoint.h"

namespace Scripts::Extensions {

struct JointExtensions {
    JointExtensions() = delete;

    // A new distance for the joint's linear limit; its bounciness and contact distance stay.
    static void SetLimit(Engine::ConfigurableJoint& joint, float limit) {
        Engine::JointLimit linearLimit = joint.LinearLimit();
        linearLimit.limit = limit;
        joint.SetLinearLimit(linearLimit);
    }
    // A new strength for the spring of the joint's linear limit; its damper stays.
    static void SetSpring(Engine::ConfigurableJoint& joint, float spring) {
        Engine::JointSpring linearLimitSpring = joint.LinearLimitSpring();
        linearLimitSpring.spring = spring;
        joint.SetLinearLimitSpring(linearLimitSpring);
    }
};

}  // namespace Scripts::Extensions
