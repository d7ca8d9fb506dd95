#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace Engine {

class PhysicsWorld;
class RigidBody;

enum class ColliderShape {
    Box,
    Sphere,
    Capsule
};

// A collision shape on a scene object, in the object's space (scaled with it). On an
// object with a RigidBody it is part of that body; otherwise it is a static collider that
// follows its transform. A disabled collider, or one on an inactive object, is out of the
// physics world altogether: nothing collides with it.
//
// Template fields: "shape" ("box", "sphere" or "capsule"), "center" [x, y, z],
// "size" [x, y, z] (box), "radius", "height" (capsule, caps included), "direction"
// (capsule axis: 0 x, 1 y, 2 z), "enabled".
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    ColliderShape Shape() const { return _shape; }
    Vec3 Center() const { return _center; }
    Vec3 Size() const { return _size; }
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    int Direction() const { return _direction; }
    void SetBox(Vec3 center, Vec3 size);
    void SetSphere(Vec3 center, float radius);
    void SetCapsule(Vec3 center, float radius, float height, int direction = 1);

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an active object: part of the physics world.
    bool InWorld() const { return _enabled && IsActive(); }

    void Load(const TemplateFields& fields) override;

    // For the physics world.
    btCollisionShape& NativeShape() { return *_native; }
    btCollisionObject* StaticObject() { return _static.get(); }
    btCollisionObject& MakeStaticObject();
    void DropStaticObject();
    RigidBody* AttachedBody() const { return _body; }
    void SetAttachedBody(RigidBody* body) { _body = body; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RebuildShape();
    void Refresh();

    ColliderShape _shape = ColliderShape::Box;
    Vec3 _center{0, 0, 0};
    Vec3 _size{1, 1, 1};
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
    bool _enabled = true;
    std::unique_ptr<btCollisionShape> _native;
    std::unique_ptr<btCollisionObject> _static;  // while it stands alone in the world
    RigidBody* _body = nullptr;                  // the body whose shape holds it
    PhysicsWorld* _world = nullptr;              // set while it is known to a world
};

}  // namespace Engine
