#pragma once
#include "engine/core/Math.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Color.h"

namespace Engine {
class RigidBody;
class Runtime;
}  // namespace Engine
namespace Scripts::Game::Player {
class PlayerLevelProgress;
class PlayerLevelProgressView;
class Ragdoll;
}  // namespace Scripts::Game::Player

namespace App {

// What the level viewer plays in a loaded level scene, over and over: the figure glides
// along its depth axis to the target with the progress slider filling in its colour and
// the game camera following, goes limp when it passes the target and falls to the ground,
// then gets its pose back and starts again from where it began. All on scaled time.
class LevelTour {
public:
    struct Settings {
        float targetZ = 12;        // metres along the figure's depth axis
        float glideSpeed = 2;      // metres per second
        float limpSeconds = 4;     // lying on the ground before the pose comes back
        float restSeconds = 1.5f;  // standing at the end before the next glide
        Engine::Color figureColor = Engine::Color::FromHex(0xf08a24ff);
    };
    enum class Phase {
        Gliding,
        Limp,
        Resting
    };

    // Finds the scene's ragdoll figure (with its progress and rigid body), progress view and
    // game camera (through the level's static data), and starts the first glide. Fails with
    // InvalidOperationError naming what the scene lacks.
    LevelTour(Engine::Runtime& runtime, Settings settings);
    ~LevelTour();
    LevelTour(const LevelTour&) = delete;
    LevelTour& operator=(const LevelTour&) = delete;

    Phase CurrentPhase() const { return _phase; }
    int GlidesStarted() const { return _glides; }

private:
    void StartGlide();
    void Tick();
    void PlayerLevelProgress_OnFinished();

    Engine::Runtime& _runtime;
    Settings _settings;
    Scripts::Game::Player::Ragdoll* _ragdoll = nullptr;
    Scripts::Game::Player::PlayerLevelProgress* _progress = nullptr;
    Scripts::Game::Player::PlayerLevelProgressView* _view = nullptr;
    Engine::RigidBody* _body = nullptr;
    Engine::Vec3 _start{0, 0, 0};
    Phase _phase = Phase::Gliding;
    float _phaseTime = 0;  // seconds of scaled time in the current phase
    int _glides = 0;
    Engine::FrameLoop::HookId _hook = 0;
};

}  // namespace App
