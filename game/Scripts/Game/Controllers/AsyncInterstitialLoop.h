#pragma once
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Ads {
class IAdsService;
}

namespace Scripts::Game::Controllers {

// The endless modes' interstitial loop: while `token` is not cancelled, waits
// InterstitialInterval seconds of scaled game time (standing still while time is stopped),
// then awaits an interstitial of the placement key `interstitialKeyId`; each next
// interval starts once the previous ad call is over. With `logOffers`, "SHOW INTER" is
// written before each offer. A cancellation ends it quietly; any other failure ends it
// as the task's failure. Holds the ads service until it ends.
Engine::Task<> AsyncInterstitialLoop(std::shared_ptr<Infrastructure::Services::Ads::IAdsService> adsService,
                                     int interstitialKeyId, bool logOffers, Engine::CancellationToken token);

}  // namespace Scripts::Game::Controllers
