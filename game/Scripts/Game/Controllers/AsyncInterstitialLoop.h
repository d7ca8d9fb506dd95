#pragma once
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"

namespace Scripts::Infrastructure::Services::Ads {
class IAdsService;
}

namespace Scripts::Game::Controllers {

// The endless modes' interstitial loop: while `token` is not cancelled, waits
// InterstitialInterval seconds of scaled game time (standing still while time is stopped),
// then awaits an interstitial of the placement key `interstitialKeyId`; each next
// interval starts once the previous ad call is over. With `logOffers`, "SHOW INTER" is
// written before each offer. A cancellation ends it quietly; any other failure ends it
// as the task's failure. Keeps the service's handle: an owned service stays alive until
// it ends, a component service that its scene freed ends it with a NullReferenceError.
Engine::Task<> AsyncInterstitialLoop(
    Infrastructure::Services::ServiceHandle<Infrastructure::Services::Ads::IAdsService> adsService,
    int interstitialKeyId, bool logOffers, Engine::CancellationToken token);

}  // namespace Scripts::Game::Controllers
