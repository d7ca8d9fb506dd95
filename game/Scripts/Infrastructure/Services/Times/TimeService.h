#pragma once
#include "engine/routines/Routine.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ICoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "game/Scripts/Infrastructure/Services/Times/ITimeService.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Times {

class TimeService : public ITimeService {
public:
    // Length of a glide, seconds of unscaled time.
    static constexpr float Duration = 0.25f;

    // Takes the routine runner from the registry: it must be installed first.
    TimeService();

    void StopTime() override;
    void ReturnTime() override;
    void SetTimeScale(float newTimeScale) override;
    void ResetTimeScale() override;
    bool IsTimeStopped() const override { return _state->isTimeStopped; }

private:
    // Shared with the running glide, which may outlive this object.
    struct State {
        bool isTimeStopped = false;
    };
    // While time is stopped the glide neither writes the scale nor advances.
    static Engine::Routine Glide(std::shared_ptr<const State> state, float newTimeScale);

    Scripts::Infrastructure::Services::ServiceHandle<CoroutineRunner::ICoroutineRunnerService> _coroutineRunner;
    Engine::RoutineHandle _coroutine;  // the last glide; empty until the first SetTimeScale
    float _previousTimeScale = 1;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Scripts::Infrastructure::Services::Times
