/*
 * Downloads the list of links through a routine and turns one link into level data each time a
 * level is asked for. Load hands two callbacks to GetUrls; the success one fills _links, which
 * GetLevelBalance and LevelsCount read, so there are no levels before it has run. The error
 * callback is passed on as it is and leaves _links untouched.
 */
#include "game/Scripts/Infrastructure/Services/Balance/OnlineBalanceService.h"

#include "engine/core/Errors.h"
#include "game/Scripts/Config/Settings.h"
#include "game/Scripts/Game/Videos/OnlineVideoData.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/ICoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "game/Scripts/Utilities/LoaderUtility.h"

namespace Scripts::Infrastructure::Services::Balance {

void OnlineBalanceService::Load(std::function<void()> success, std::function<void()> error) {
    auto runner = DiContainer::Get<CoroutineRunner::ICoroutineRunnerService>();
    // The callback holds this shared pointer, so _links still exists when the download ends.
    // shared_from_this throws std::bad_weak_ptr if no shared_ptr owns the object.
    auto self = shared_from_this();
    auto stored = [self, success = std::move(success)](std::vector<std::string> links) {
        self->_links = std::move(links);
        // Runs after the assignment, so the callback may already ask for levels.
        if (success) success();
    };
    runner->StartCoroutine(
        Utilities::LoaderUtility::GetUrls(Config::Settings::ConfigUrl(), std::move(stored), std::move(error)));
}

std::shared_ptr<Game::Videos::VideoData> OnlineBalanceService::GetLevelBalance(int levelNumber) {
    // The empty check comes first because the size of an absent list must not be read. With 3
    // links, levels 1 to 3 pass and level 3 reads index 2.
    if (!_links || levelNumber < 1 || levelNumber > static_cast<int>(_links->size()))
        throw Engine::IndexOutOfRangeError("Index was outside the bounds of the array.");
    return std::make_shared<Game::Videos::OnlineVideoData>((*_links)[levelNumber - 1]);
}

}  // namespace Scripts::Infrastructure::Services::Balance
