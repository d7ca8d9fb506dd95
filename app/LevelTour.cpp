/*
 * Cycles a figure through three phases: Gliding, Limp and Resting. The end of a glide comes from
 * the progress component's Finished event, while the other two phases end in Tick when their time
 * is up. StartGlide puts everything back to the starting state and serves both the first round and
 * each repeat. The scene's objects are held by plain pointers, so the scene must outlive the tour.
 */
#include "app/LevelTour.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "game/Scripts/Game/Cameras/GameCamera.h"
#include "game/Scripts/Game/Player/PlayerLevelProgress.h"
#include "game/Scripts/Game/Player/PlayerLevelProgressView.h"
#include "game/Scripts/Game/Player/Ragdoll.h"
#include "game/Scripts/Game/StaticData/LevelStaticData.h"

namespace App {
namespace {

using namespace Scripts::Game;

// Turns a failed lookup into an error that names the missing piece, so the constructor can use
// each result at once.
template <typename T>
T* Require(T* found, const char* what) {
    if (!found) throw Engine::InvalidOperationError(std::string("the level scene has no ") + what);
    return found;
}

}  // namespace

LevelTour::LevelTour(Engine::Runtime& runtime, Settings settings) : _runtime(runtime), _settings(settings) {
    Engine::World& world = runtime.GetWorld();
    _ragdoll = Require(world.FindFirst<Player::Ragdoll>(), "Ragdoll");
    _progress =
        Require(_ragdoll->Object().GetComponent<Player::PlayerLevelProgress>(), "PlayerLevelProgress on the figure");
    _body = Require(_ragdoll->Object().GetComponent<Engine::RigidBody>(), "RigidBody on the figure");
    _view = Require(world.FindFirst<Player::PlayerLevelProgressView>(), "PlayerLevelProgressView");
    auto* data = Require(world.FindFirst<StaticData::LevelStaticData>(), "LevelStaticData");
    Require(data->GameCamera(), "GameCamera")->SetTarget(_ragdoll->GetTransform());
    // Taken before the first glide moves the body, so that each round begins at the same place.
    _start = _ragdoll->GetTransform().Position();
    // The event and the frame hook come after the lookups that can throw: a constructor that
    // throws gets no destructor call, and either registration would be left pointing at a dead
    // object.
    _progress->Finished.Add(Engine::Delegate<void()>::Bind<&LevelTour::PlayerLevelProgress_OnFinished>(this));
    _hook = runtime.Loop().AddHook(Engine::FramePhase::Update, [this] { Tick(); });
    StartGlide();
}

LevelTour::~LevelTour() {
    _runtime.Loop().RemoveHook(_hook);
    // A delegate bound to the same method and object stands for the one that was added.
    _progress->Finished.Remove(Engine::Delegate<void()>::Bind<&LevelTour::PlayerLevelProgress_OnFinished>(this));
    _view->Cleanup();
}

void LevelTour::StartGlide() {
    _ragdoll->Setup();
    _body->SetPosition(_start);
    _body->SetVelocity({0, 0, _settings.glideSpeed});
    // Ends the view's previous round before the next Setup; on the first glide there is none yet.
    _view->Cleanup();
    _view->Setup(*_progress, _settings.figureColor);
    _progress->Setup(_settings.targetZ);
    _phase = Phase::Gliding;
    _phaseTime = 0;
    ++_glides;
    Engine::Log::Info("level tour: gliding to z = {}", _settings.targetZ);
}

void LevelTour::PlayerLevelProgress_OnFinished() {
    _ragdoll->MakePhysical();
    _phase = Phase::Limp;
    _phaseTime = 0;
    Engine::Log::Info("level tour: limp at z = {:.2f}", _ragdoll->GetTransform().Position().z);
}

void LevelTour::Tick() {
    // Time adds up in each phase, but Gliding has no limit here. A change of phase restarts from 0
    // and drops the excess: with steps of 0.3 s and a limp of 4 s, the pose returns at 4.2 s and
    // resting still lasts its full time.
    _phaseTime += _runtime.GetClock().DeltaTime();
    if (_phase == Phase::Limp && _phaseTime >= _settings.limpSeconds) {
        _ragdoll->Setup();
        _phase = Phase::Resting;
        _phaseTime = 0;
        Engine::Log::Info("level tour: pose restored");
    } else if (_phase == Phase::Resting && _phaseTime >= _settings.restSeconds) {
        StartGlide();
    }
}

}  // namespace App
