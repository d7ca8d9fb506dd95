#pragma once
#include "engine/core/Event.h"

namespace Scripts::Infrastructure::Services::ApplicationCycle {

// The platform's application signals as events, passed on in the order they arrive.
class IApplicationCycleService {
public:
    virtual ~IApplicationCycleService() = default;

    // The back key (Escape) went down in this frame; once a frame, holding it repeats nothing.
    virtual Engine::Event<>& BackButtonClicked() = 0;
    // Focus gained (true) or lost (false).
    virtual Engine::Event<bool>& ApplicationFocus() = 0;
    // Paused (true) or resumed (false).
    virtual Engine::Event<bool>& ApplicationPause() = 0;
    // The application is about to quit; raised once.
    virtual Engine::Event<>& ApplicationQuit() = 0;
};

}  // namespace Scripts::Infrastructure::Services::ApplicationCycle
