#pragma once
#include "engine/core/Event.h"
#include "sdk/Mediation/MediationTypes.h"

#include <string>

namespace Sdk::Mediation {

// The callbacks of one ad kind. Subscribe with Add, unsubscribe with Remove; each is
// delivered on the main thread inside the frame loop, never during the call that caused it.
// Handlers bound to an object must be removed before it dies.
struct InterstitialCallbacks {
    Engine::Event<const std::string&, const AdInfo&> Loaded;
    Engine::Event<const std::string&, const ErrorInfo&> LoadFailed;
    Engine::Event<const std::string&, const AdInfo&> Displayed;
    Engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> DisplayFailed;
    Engine::Event<const std::string&, const AdInfo&> Hidden;
    Engine::Event<const std::string&, const AdInfo&> Clicked;
    Engine::Event<const std::string&, const AdInfo&> RevenuePaid;
};

// A full-screen ad like an interstitial that may also grant a reward.
struct RewardedCallbacks : InterstitialCallbacks {
    Engine::Event<const std::string&, const Reward&, const AdInfo&> ReceivedReward;
};

struct BannerCallbacks {
    Engine::Event<const std::string&, const AdInfo&> Loaded;
    Engine::Event<const std::string&, const ErrorInfo&> LoadFailed;
    Engine::Event<const std::string&, const AdInfo&> Clicked;
    Engine::Event<const std::string&, const AdInfo&> RevenuePaid;
    Engine::Event<const std::string&, const AdInfo&> Expanded;
    Engine::Event<const std::string&, const AdInfo&> Collapsed;
};

}  // namespace Sdk::Mediation
