#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"

namespace Engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Scripts::Game::Cameras {

// Follows a target at the offset it had when the target was set, after each frame's
// updates, without turning. When the target is gone the camera stays where it is.
class GameCamera : public Engine::Component {
public:
    Engine::Camera* Camera() const { return _camera; }
    void SetTarget(Engine::Transform& target);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Camera* _camera = nullptr;
    Engine::WeakRef<Engine::SceneObject> _target;  // tells whether the target still exists
    Engine::Vec3 _offset{0, 0, 0};
};

}  // namespace Scripts::Game::Cameras
