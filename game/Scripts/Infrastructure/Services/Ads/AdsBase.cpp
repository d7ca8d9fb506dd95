#include "game/Scripts/Infrastructure/Services/Ads/AdsBase.h"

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
    ShowRewardedInternal(place, CompleteInto(completion));
    Engine::Task<> wait = Engine::Tasks::WaitWhile([completion] { return !completion->ended; }, token);
    co_await wait;
    Engine::Time::SetTimeScale(1);
    co_return completion->result;
}

}  // namespace Scripts::Infrastructure::Services::Ads
