#pragma once
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace Scripts::Game::Player {

// On the figure that moves through a level along its depth axis: reports how far it has
// come between its depth at Setup and the target depth, at most once per report period of
// scaled time, and tells when it passes the target.
class PlayerLevelProgress : public Engine::Component {
public:
    static constexpr float ProgressChangedInvokePeriod = 0.1f;  // seconds between reports

    // The fraction of the way, not clamped: below 0 behind the start, above 1 past the target.
    Engine::Event<float> ProgressChanged;
    Engine::Event<> Finished;

    // Starts a check on this component from the figure's current depth; a second call
    // starts a second check beside the first. The checks end with the component.
    void Setup(float targetZ);

private:
    Engine::Routine CheckProgress();

    float _sourceZ = 0;  // world z when Setup ran
    float _targetZ = 0;
    float _timer = 0;  // seconds of scaled time until the next report is due
};

}  // namespace Scripts::Game::Player
