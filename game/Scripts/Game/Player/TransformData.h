/*
 * Pairs a node's transform with a local position and rotation, so that Ragdoll can write the pose
 * back to the same node later.
 */
#pragma once
#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace Scripts::Game::Player {

// The local pose of one scene node, as recorded.
class TransformData {
public:
    TransformData(Engine::Transform& transform, Engine::Vec3 position, Engine::Quat rotation)
        : _transform(&transform), _position(position), _rotation(rotation) {}

    Engine::Transform& Transform() const { return *_transform; }
    Engine::Vec3 Position() const { return _position; }
    Engine::Quat Rotation() const { return _rotation; }

private:
    // Not owned: the node must outlive this record, and changes go through to the live node.
    Engine::Transform* _transform;
    Engine::Vec3 _position;
    Engine::Quat _rotation;
};

}  // namespace Scripts::Game::Player
