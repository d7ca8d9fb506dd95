/*
 * Builds the Bullet shape for a box, sphere or capsule and tells the physics world whenever it
 * changes. The setters check their numbers before they touch a field, then rebuild the shape, and
 * Load goes through the same setters. OnEnable finds the world; before that, the shape is built
 * but there is nobody to tell.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Errors.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsFields.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/templates/TemplateFields.h"

#include <algorithm>

namespace Engine {

Collider::Collider() { RebuildShape(); }

// A collider is out of its body's shape by the time it is freed: objects are deactivated
// before they are freed, and OnDisable takes it out. Only a standing one is left to remove.
Collider::~Collider() {
    if (_world) _world->RemoveStaticCollider(*this);
}

void Collider::SetBox(Vec3 center, Vec3 size) {
    if (size.x < 0 || size.y < 0 || size.z < 0) throw ArgumentError("a box cannot have a negative size", "size");
    _shape = ColliderShape::Box;
    _center = center;
    _size = size;
    RebuildShape();
}

void Collider::SetSphere(Vec3 center, float radius) {
    if (radius < 0) throw ArgumentError("a sphere cannot have a negative radius", "radius");
    _shape = ColliderShape::Sphere;
    _center = center;
    _radius = radius;
    RebuildShape();
}

void Collider::SetCapsule(Vec3 center, float radius, float height, int direction) {
    if (radius < 0 || height < 0) throw ArgumentError("a capsule cannot have a negative size", "radius");
    if (direction < 0 || direction > 2) throw ArgumentError("a capsule's direction is 0, 1 or 2", "direction");
    _shape = ColliderShape::Capsule;
    _center = center;
    _radius = radius;
    _height = height;
    _direction = direction;
    RebuildShape();
}

void Collider::RebuildShape() {
    // Whoever holds the old shape lets go of it first.
    const bool known = _world != nullptr;
    PhysicsWorld* world = _world;
    // Bullet keeps plain pointers to shapes, so the old one must be out of use before it is freed
    // below. Clearing _enabled makes InWorld false for this one refresh; the real setting is back
    // in place before the second refresh, which works with the new shape.
    if (known) {
        const bool enabled = _enabled;
        _enabled = false;
        world->RefreshCollider(*this);
        _enabled = enabled;
    }
    switch (_shape) {
        case ColliderShape::Box: _native = std::make_unique<btBoxShape>(BulletMath::ToBullet(_size * 0.5f)); break;
        case ColliderShape::Sphere: _native = std::make_unique<btSphereShape>(_radius); break;
        case ColliderShape::Capsule: {
            // Bullet wants the distance between the cap centres, while _height includes the caps:
            // height 2 and radius 0.5 give 1. A height below the diameter gives 0, which is a
            // sphere.
            const float cylinder = std::max(0.0f, _height - 2 * _radius);
            if (_direction == 0) _native = std::make_unique<btCapsuleShapeX>(_radius, cylinder);
            else if (_direction == 2) _native = std::make_unique<btCapsuleShapeZ>(_radius, cylinder);
            else _native = std::make_unique<btCapsuleShape>(_radius, cylinder);
            break;
        }
    }
    if (known) world->RefreshCollider(*this);
}

btCollisionObject& Collider::MakeStaticObject() {
    // An existing object keeps the shape it was made with, so a new shape needs DropStaticObject
    // first. The user pointer leads from a Bullet object back to its collider.
    if (!_static) {
        _static = std::make_unique<btCollisionObject>();
        _static->setCollisionShape(_native.get());
        _static->setUserPointer(this);
    }
    return *_static;
}

void Collider::DropStaticObject() { _static.reset(); }

void Collider::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Refresh();
}

void Collider::OnEnable() {
    _world = &PhysicsWorld::Of(Object().GetWorld().Owner());
    Refresh();
}

// _world stays set, so later shape changes are still reported and the destructor can still remove
// a static collider.
void Collider::OnDisable() { Refresh(); }

void Collider::Refresh() {
    if (_world) _world->RefreshCollider(*this);
}

void Collider::Load(const TemplateFields& fields) {
    const std::string shape = fields.Get<std::string>("shape", "box");
    const Vec3 center = PhysicsFields::ReadVec3(fields, "center", {0, 0, 0});
    if (shape == "box") {
        SetBox(center, PhysicsFields::ReadVec3(fields, "size", {1, 1, 1}));
    } else if (shape == "sphere") {
        SetSphere(center, fields.Get<float>("radius", 0.5f));
    } else if (shape == "capsule") {
        const int direction = fields.Get<int>("direction", 1);
        // Checked ahead of SetCapsule so that the error names the template field.
        if (direction < 0 || direction > 2) fields.Fail("direction", "expected 0, 1 or 2");
        SetCapsule(center, fields.Get<float>("radius", 0.5f), fields.Get<float>("height", 2.0f), direction);
    } else {
        fields.Fail("shape", "expected \"box\", \"sphere\" or \"capsule\", not \"" + shape + "\"");
    }
    _enabled = fields.Get<bool>("enabled", true);
}

}  // namespace Engine
