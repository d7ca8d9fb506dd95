/*
 * Builds the level list from the packed video clips, counting them first and then loading each by
 * its numbered name; until Load has run, GetLevelBalance rejects every number.
 */
#include "game/Scripts/Infrastructure/Services/Balance/OfflineBalanceService.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

namespace Scripts::Infrastructure::Services::Balance {

void OfflineBalanceService::Load() {
    Engine::Resources& resources = Engine::Runtime::Current().GetResources();
    const int count = static_cast<int>(resources.LoadAll<Engine::VideoClip>(BalancePath).size());
    std::vector<std::shared_ptr<Game::Videos::VideoData>> levels(count);
    for (int i = 1; i <= count; ++i) {
        // With 3 clips this asks for Balance/Level_1 to Balance/Level_3 and stores them at indexes
        // 0 to 2.
        const std::string path = fmt::format("{}/{}", BalancePath, fmt::format("Level_{0}", i));
        std::shared_ptr<Engine::VideoClip> clip = resources.Load<Engine::VideoClip>(path);
        if (!clip) throw Engine::NullReferenceError(fmt::format("Level {0} balance not found", i));
        levels[i - 1] = std::make_shared<Game::Videos::OfflineVideoData>(std::move(clip));
    }
    // The members change only after every clip was found, so a Load that throws leaves the earlier
    // levels and count in place.
    _levelsCount = count;
    _videoVideoData = std::move(levels);
}

std::shared_ptr<Game::Videos::VideoData> OfflineBalanceService::GetLevelBalance(int levelNumber) {
    if (levelNumber < 1 || levelNumber > static_cast<int>(_videoVideoData.size()))
        throw Engine::IndexOutOfRangeError("Index was outside the bounds of the array.");
    return _videoVideoData[levelNumber - 1];
}

}  // namespace Scripts::Infrastructure::Services::Balance
