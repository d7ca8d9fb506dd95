/*
 * Ties a body to another body or to the world through a Bullet constraint that exists only while
 * the joint is connected. Setters and Load store the settings, and Apply copies motions and limits
 * onto the constraint if there is one, so they can be set before or after connecting. TryConnect
 * builds the constraint once its conditions hold and may be called repeatedly; Disconnect takes it
 * down but keeps the rest frames. A soft linear limit bypasses the solver: Apply frees the axis
 * and ApplySoftLimit supplies the force before each step.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/core/Errors.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

#include <cmath>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace Engine {
namespace {

using BulletMath::FromBullet;
using BulletMath::ToBullet;

// Must run before a setter indexes its array, since operator[] on std::array does not check the
// range.
void CheckAxis(int axis) {
    if (axis < 0 || axis > 2) throw ArgumentError("a joint axis is 0, 1 or 2", "axis");
}

JointMotion ReadMotion(const TemplateFields& fields, const char* key, const std::string& text) {
    if (text == "locked") return JointMotion::Locked;
    if (text == "limited") return JointMotion::Limited;
    if (text == "free") return JointMotion::Free;
    fields.Fail(key, "expected \"locked\", \"limited\" or \"free\", not \"" + text + "\"");
}

}  // namespace

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() { Disconnect(); }

// The rest frames belong to the old pair of bodies, so they are dropped before reconnecting and
// TryConnect measures new ones. Null ties the joint to the world.
void ConfigurableJoint::SetConnectedBody(RigidBody* body) {
    _connected = body;
    _connectedAlive = body ? body->Weak<RigidBody>() : WeakRef<RigidBody>();
    _restFrames.reset();
    Reconnect();
}

void ConfigurableJoint::SetLinearMotion(int axis, JointMotion motion) {
    CheckAxis(axis);
    _linearMotion[axis] = motion;
    Apply();
}

void ConfigurableJoint::SetAngularLimits(int axis, float lowDegrees, float highDegrees) {
    CheckAxis(axis);
    if (lowDegrees > highDegrees) throw ArgumentError("a joint's low angle is above its high angle", "lowDegrees");
    _angularLimits[axis] = {lowDegrees, highDegrees};
    Apply();
}

void ConfigurableJoint::SetLinearLimit(const JointLimit& limit) {
    if (limit.limit < 0) throw ArgumentError("a joint's linear limit cannot be negative", "limit");
    _linearLimit = limit;
    Apply();
}

void ConfigurableJoint::SetLinearLimitSpring(const JointSpring& spring) {
    if (spring.spring < 0 || spring.damper < 0)
        throw ArgumentError("a joint's spring and damper cannot be negative", "spring");
    _linearLimitSpring = spring;
    Apply();
}

void ConfigurableJoint::Load(const TemplateFields& fields) {
    if (fields.Has("connectedBody")) SetConnectedBody(fields.ComponentRef<RigidBody>("connectedBody"));
    _anchor = PhysicsFields::ReadVec3(fields, "anchor", _anchor);
    // An absent field leaves the motions as they are; a present one must name all three.
    const auto readMotions = [&](const char* key, std::array<JointMotion, 3>& motions) {
        if (!fields.Has(key)) return;
        const auto texts = fields.Get<std::vector<std::string>>(key, {});
        if (texts.size() != 3) fields.Fail(key, "expected three motions, for x, y and z");
        for (int i = 0; i < 3; ++i) motions[i] = ReadMotion(fields, key, texts[i]);
    };
    readMotions("linearMotion", _linearMotion);
    readMotions("angularMotion", _angularMotion);
    if (fields.Has("angularLimits")) {
        const auto limits = fields.Get<std::vector<std::vector<float>>>("angularLimits", {});
        if (limits.size() != 3) fields.Fail("angularLimits", "expected [low, high] for x, y and z");
        for (int i = 0; i < 3; ++i) {
            if (limits[i].size() != 2 || limits[i][0] > limits[i][1])
                fields.Fail("angularLimits", "expected [low, high] in degrees, low not above high");
            _angularLimits[i] = {limits[i][0], limits[i][1]};
        }
    }
    if (fields.Has("linearLimit")) {
        const TemplateFields limit = fields.Nested(fields.Field("linearLimit"));
        // The setter's own range check is reused, and its error is reported against this template
        // field.
        try {
            SetLinearLimit({limit.Get<float>("limit", 0), limit.Get<float>("bounciness", 0),
                            limit.Get<float>("contactDistance", 0)});
        } catch (const ArgumentError& e) {
            fields.Fail("linearLimit", e.what());
        }
    }
    if (fields.Has("linearLimitSpring")) {
        const TemplateFields spring = fields.Nested(fields.Field("linearLimitSpring"));
        try {
            SetLinearLimitSpring({spring.Get<float>("spring", 0), spring.Get<float>("damper", 0)});
        } catch (const ArgumentError& e) {
            fields.Fail("linearLimitSpring", e.what());
        }
    }
}

void ConfigurableJoint::OnEnable() {
    _world = &PhysicsWorld::Of(Object().GetWorld().Owner());
    // Registered before the first try, so that if a body is not in the physics world yet,
    // ConnectJoints can try again before later steps.
    _world->AddJoint(*this);
    TryConnect();
}

void ConfigurableJoint::OnDisable() {
    Disconnect();
    if (_world) _world->RemoveJoint(*this);
}

// Compares addresses without dereferencing them. _connected counts even while the joint is apart;
// a Disconnect that follows then does nothing.
bool ConfigurableJoint::Uses(const RigidBody& body) const { return _body == &body || _connected == &body; }

void ConfigurableJoint::Reconnect() {
    // A joint that is apart stays so here; the next TryConnect picks up the new settings.
    if (!IsConnected()) return;
    Disconnect();
    TryConnect();
}

void ConfigurableJoint::TryConnect() {
    if (IsConnected() || !_world || !IsActive()) return;
    RigidBody* own = Object().GetComponent<RigidBody>();
    if (!own || !own->InWorld()) return;
    RigidBody* other = _connectedAlive.Get();
    // _connected stays set when its body is gone, so a lost body keeps the joint waiting instead
    // of tying it to the world by mistake.
    if (_connected && (!other || !other->InWorld())) return;

    const btTransform ownPose = own->Native().getWorldTransform();
    if (!_restFrames) {
        // Bullet's transforms carry no scale, so it goes into the anchor: y = 1 on an object
        // scaled by 2 lies 2 m from the body's origin.
        const Vec3 anchorInOwn = _anchor * GetTransform().LossyScale();
        const btTransform inOwn(btQuaternion::getIdentity(), ToBullet(anchorInOwn));
        const btTransform world = ownPose * inOwn;
        // The same world frame seen from the other body. Unrotated, with the own body at y = 3,
        // the anchor 1 above it and the other body at y = 5, the world place is y = 4 and the
        // place in the other is y = -1.
        const btTransform inConnected = other ? other->Native().getWorldTransform().inverse() * world : world;
        _restFrames = RestFrames{FromBullet(inOwn.getOrigin()), FromBullet(inConnected.getOrigin()),
                                 FromBullet(inOwn.getRotation()), FromBullet(inConnected.getRotation())};
    }
    const btTransform inOwn = ToBullet(_restFrames->positionInOwn, _restFrames->rotationInOwn);
    const btTransform inConnected = ToBullet(_restFrames->positionInConnected, _restFrames->rotationInConnected);
    // Bullet's frame of reference is the first body: the connected one (or the world) here,
    // so that the limits read as the own body's movement relative to it.
    if (other)
        _constraint =
            std::make_unique<btGeneric6DofSpring2Constraint>(other->Native(), own->Native(), inConnected, inOwn);
    else _constraint = std::make_unique<btGeneric6DofSpring2Constraint>(own->Native(), inOwn);
    _body = own;
    // A new constraint holds Bullet's default limits, so the joint's own go in before the world
    // can step it.
    Apply();
    _world->Native().addConstraint(_constraint.get(), true);  // the joined bodies do not collide
}

void ConfigurableJoint::Disconnect() {
    if (!_constraint) return;
    // The Bullet world holds a plain pointer to the constraint, so it must let go before the
    // constraint is freed.
    if (_world) _world->Native().removeConstraint(_constraint.get());
    _constraint.reset();
    _body = nullptr;
}

void ConfigurableJoint::ApplySoftLimit() {
    if (!_constraint || !SoftLimit()) return;
    btRigidBody& own = _body->Native();
    RigidBody* other = _connectedAlive.Get();
    // The joint's frame in the connected body (or the world) and the own anchor, both now.
    const btTransform reference =
        other ? other->Native().getWorldTransform() * _constraint->getFrameOffsetA() : _constraint->getFrameOffsetA();
    const btVector3 anchor = own.getWorldTransform() * _constraint->getFrameOffsetB().getOrigin();
    // In the joint's frame each component is the travel along one joint axis, whatever way the
    // connected body has turned.
    const btVector3 offset = reference.inverse() * anchor;
    // Velocity of the anchor relative to the connected body at the same point, with the spin of
    // both included. Bullet wants the point as an offset from the centre of mass.
    const btVector3 anchorVelocity =
        own.getVelocityInLocalPoint(anchor - own.getCenterOfMassPosition()) -
        (other ? other->Native().getVelocityInLocalPoint(anchor - other->Native().getCenterOfMassPosition())
               : btVector3(0, 0, 0));
    btVector3 force(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis) {
        if (_linearMotion[axis] != JointMotion::Limited) continue;
        const float d = offset[axis];
        const float excess = std::abs(d) - _linearLimit.limit;
        if (excess <= 0) continue;
        const btVector3 direction = reference.getBasis().getColumn(axis) * (d > 0 ? 1.0f : -1.0f);
        const float outward = anchorVelocity.dot(direction);
        // Past a limit of 0.1 m at 0.3 m, with spring 500, damper 10 and 2 m/s outward, the pull
        // is 500 * 0.2 + 10 * 2 = 120 N inward. Moving back at 2 m/s makes it 80 N.
        force -= direction * (_linearLimitSpring.spring * excess + _linearLimitSpring.damper * outward);
    }
    // Leaving here lets bodies within their limits fall asleep; the calls below would wake them at
    // every step.
    if (force.isZero()) return;
    own.activate(true);
    own.applyForce(force, anchor - own.getCenterOfMassPosition());
    // The other body takes the equal and opposite force at the same point, unless it is kinematic
    // and so not moved by forces.
    if (other && !other->IsKinematic()) {
        other->Native().activate(true);
        other->Native().applyForce(-force, anchor - other->Native().getCenterOfMassPosition());
    }
}

void ConfigurableJoint::Apply() {
    if (!_constraint) return;
    for (int axis = 0; axis < 3; ++axis) {
        switch (_linearMotion[axis]) {
            case JointMotion::Locked: _constraint->setLimit(axis, 0, 0); break;
            case JointMotion::Limited:
                // A soft limit is left to ApplySoftLimit's spring; the solver's own limit is hard.
                if (SoftLimit()) _constraint->setLimit(axis, 1, -1);
                else _constraint->setLimit(axis, -_linearLimit.limit, _linearLimit.limit);
                break;
            case JointMotion::Free: _constraint->setLimit(axis, 1, -1); break;  // low above high: free
        }
        const bool limited = _linearMotion[axis] == JointMotion::Limited;
        // Bounce matters only at a stop of the solver; a soft limit has none, so its bounciness
        // has no effect.
        _constraint->setBounce(axis, limited ? _linearLimit.bounciness : 0);

        // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, so the turn about y
        // is 1 + 3 = 4.
        const int angular = axis + 3;
        switch (_angularMotion[axis]) {
            case JointMotion::Locked: _constraint->setLimit(angular, 0, 0); break;
            case JointMotion::Limited:
                _constraint->setLimit(angular, glm::radians(_angularLimits[axis][0]),
                                      glm::radians(_angularLimits[axis][1]));
                break;
            case JointMotion::Free: _constraint->setLimit(angular, 1, -1); break;
        }
    }
}

}  // namespace Engine
