/*
 * Moves the camera's own transform along with a weakly held target.
 */
#include "game/Scripts/Game/Cameras/GameCamera.h"

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"

namespace Scripts::Game::Cameras {

void GameCamera::Awake() { _camera = Object().GetComponent<Engine::Camera>(); }

void GameCamera::SetTarget(Engine::Transform& target) {
    _target = target.Object().Weak();
    // With the camera at (0, 5, -10) and the target at (0, 1, 0) the offset is (0, 4, -10); a
    // target at (3, 1, 0) then puts the camera at (3, 5, -10).
    _offset = GetTransform().Position() - target.Position();
}

void GameCamera::LateUpdate() {
    Engine::SceneObject* target = _target.Get();
    if (!target) return;
    GetTransform().SetPosition(target->GetTransform().Position() + _offset);
}

}  // namespace Scripts::Game::Cameras
