#include "game/Scripts/Infrastructure/Services/Ads/AdsBase.h"

#include "engine/core/Errors.h"

#include "engine/runtime/Runtime.h"
#include "engine/tasks/Waits.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Ads {
namespace {

// Shared with the callback, so that a result that comes after the waiter gave up
// (cancelled) still has somewhere to go. The waits below touch nothing else, so the
// back end may be gone by the time they resume.
struct Completion {
    bool result = false;
    bool ended = false;
};

AdsBase::ResultCallback CompleteInto(const std::shared_ptr<Completion>& completion) {
    return [completion](bool result) {
        completion->result = result;
        completion->ended = true;
    };
}

}  // namespace

Engine::Task<bool> AdsBase::ShowInterstitial(std::string place, Engine::CancellationToken token) {
    auto completion = std::make_shared<Completion>();
    ShowInterstitialInternal(place, CompleteInto(completion));
    Engine::Task<> wait = Engine::Tasks::WaitWhile([completion] { return !completion->ended; }, token);
    co_await wait;
    co_return completion->result;
}

Engine::Task<bool> AdsBase::ShowRewarded(std::string place, Engine::CancellationToken token) {
    auto completion = std::make_shared<Completion>();
    const float scaleBefore = Engine::Time::TimeScale();
    ShowRewardedInternal(place, CompleteInto(completion));
    Engine::Task<> wait = Engine::Tasks::WaitWhile([completion] { return !completion->ended; }, token);
    try {
        co_await wait;
    } catch (const Engine::OperationCanceledError&) {
        // The ad stopped the game: a show given up must not leave it frozen.
        Engine::Time::SetTimeScale(scaleBefore);
        throw;
    }
    Engine::Time::SetTimeScale(1);
    co_return completion->result;
}

}  // namespace Scripts::Infrastructure::Services::Ads
