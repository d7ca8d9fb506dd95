/*
 * Runs the wait and the ad request one after the other in a single coroutine, so offers from one
 * loop never overlap.
 */
#include "game/Scripts/Game/Controllers/AsyncInterstitialLoop.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "game/Quenby/ToolKit/ProjectSettings.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Infrastructure/Services/Ads/IAdsService.h"

namespace Scripts::Game::Controllers {

// Parameters are taken by value so the coroutine's frame owns them: InfinityGameController forgets
// the task and may be destroyed while it is suspended.
Engine::Task<> AsyncInterstitialLoop(
    Infrastructure::Services::ServiceHandle<Infrastructure::Services::Ads::IAdsService> adsService,
    int interstitialKeyId, bool logOffers, Engine::CancellationToken token) {
    // Encloses the whole loop, so a cancellation thrown from either await leaves it instead of
    // starting another round.
    try {
        while (!token.IsCancellationRequested()) {
            Engine::Task<> interval = Engine::Tasks::Delay(Config::Settings::InterstitialInterval, token);
            co_await interval;
            if (logOffers) Engine::Log::Info("SHOW INTER");
            // Shares the delay's token, so ending the game is also signalled to a request in
            // progress.
            Engine::Task<> show = adsService->AsyncShowInterstitial(
                Quenby::ToolKit::ProjectSettings::I().GetInterstitialKey(interstitialKeyId), token);
            co_await show;
        }
    } catch (const Engine::OperationCanceledError&) {
        // the game ended: the loop stops quietly
    }
}

}  // namespace Scripts::Game::Controllers
