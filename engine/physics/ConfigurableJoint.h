#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <array>
#include <memory>
#include <optional>

class btGeneric6DofSpring2Constraint;

namespace Engine {

class PhysicsWorld;
class RigidBody;

// How one of a joint's six axes may move.
enum class JointMotion {
    Locked,
    Limited,
    Free
};

// The limit of a joint's limited linear axes: how far (metres) the anchor may move from its
// rest place along each, how much of the speed it keeps when it hits the limit (0 to 1),
// and the distance from the limit at which the limit starts to act (metres; Bullet's solver
// acts at the limit itself, so it is kept for those who read it but changes nothing).
struct JointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
};

// A spring that makes the linear limit soft: past the limit it pulls back with its strength
// (newtons per metre of overshoot, 0 for a hard limit) and damper (newton seconds per metre).
struct JointSpring {
    float spring = 0;
    float damper = 0;
};

// A six-axis joint between the body on its own object and a connected body (or the world's
// fixed frame when none is given), over Bullet's six-axis spring constraint. Linear axes
// are locked, limited by the linear limit, or free; angular ones locked, limited between
// two angles, or free. It connects as soon as both bodies are in the physics world, with
// the rest pose they have then, and keeps that rest pose for later reconnections.
//
// Template fields: "connectedBody" (a reference to an object with a RigidBody), "anchor"
// [x, y, z] in its object's space, "linearMotion" and "angularMotion" (three of "locked",
// "limited", "free"), "angularLimits" ([low, high] in degrees per axis), "linearLimit"
// {"limit", "bounciness", "contactDistance"}, "linearLimitSpring" {"spring", "damper"}.
class ConfigurableJoint : public Component {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    RigidBody* ConnectedBody() const { return _connected; }
    void SetConnectedBody(RigidBody* body);
    Vec3 Anchor() const { return _anchor; }

    JointMotion LinearMotion(int axis) const { return _linearMotion.at(axis); }
    void SetLinearMotion(int axis, JointMotion motion);
    JointMotion AngularMotion(int axis) const { return _angularMotion.at(axis); }
    // Degrees, low not above high.
    void SetAngularLimits(int axis, float lowDegrees, float highDegrees);

    JointLimit LinearLimit() const { return _linearLimit; }
    void SetLinearLimit(const JointLimit& limit);
    JointSpring LinearLimitSpring() const { return _linearLimitSpring; }
    void SetLinearLimitSpring(const JointSpring& spring);

    bool IsConnected() const { return _constraint != nullptr; }
    btGeneric6DofSpring2Constraint* Native() const { return _constraint.get(); }

    void Load(const TemplateFields& fields) override;

    // For the physics world.
    void TryConnect();
    void Disconnect();
    bool Uses(const RigidBody& body) const;
    // Before each fixed step: the spring of a soft limit pulls back what went past it.
    void ApplySoftLimit();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
    void Reconnect();
    bool SoftLimit() const { return _linearLimitSpring.spring > 0; }

    RigidBody* _connected = nullptr;
    WeakRef<RigidBody> _connectedAlive;
    Vec3 _anchor{0, 0, 0};
    std::array<JointMotion, 3> _linearMotion{JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
    std::array<JointMotion, 3> _angularMotion{JointMotion::Free, JointMotion::Free, JointMotion::Free};
    std::array<std::array<float, 2>, 3> _angularLimits{};  // degrees
    JointLimit _linearLimit;
    JointSpring _linearLimitSpring;
    std::unique_ptr<btGeneric6DofSpring2Constraint> _constraint;
    RigidBody* _body = nullptr;  // the own body while connected
    // The joint's frame in each body's space, fixed at the first connection.
    struct RestFrames {
        Vec3 positionInOwn, positionInConnected;
        Quat rotationInOwn, rotationInConnected;
    };
    std::optional<RestFrames> _restFrames;
    PhysicsWorld* _world = nullptr;
};

}  // namespace Engine
