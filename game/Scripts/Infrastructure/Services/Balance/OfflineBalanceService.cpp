#include "game/Scripts/Infrastructure/Services/Balance/OfflineBalanceService.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

#include <string>
#include <unordered_set>

namespace Scripts::Infrastructure::Services::Balance {

void OfflineBalanceService::Load() {
    const Engine::Resources& resources = Engine::Runtime::Current().GetResources();
    // Only the names are read here; each clip is opened when its level is entered.
    const std::vector<std::string> names = resources.List(BalancePath, Engine::VideoClip::Extension);
    const std::unordered_set<std::string> clips(names.begin(), names.end());
    const int count = static_cast<int>(clips.size());
    std::vector<std::shared_ptr<Game::Videos::VideoData>> levels(count);
    for (int i = 1; i <= count; ++i) {
        std::string path = fmt::format("{}/{}", BalancePath, fmt::format("Level_{0}", i));
        if (!clips.contains(path)) throw Engine::NullReferenceError(fmt::format("Level {0} balance not found", i));
        levels[i - 1] = std::make_shared<Game::Videos::OfflineVideoData>(std::move(path));
    }
    _levelsCount = count;
    _videoVideoData = std::move(levels);
}

std::shared_ptr<Game::Videos::VideoData> OfflineBalanceService::GetLevelBalance(int levelNumber) {
    if (levelNumber < 1 || levelNumber > static_cast<int>(_videoVideoData.size()))
        throw Engine::IndexOutOfRangeError("Index was outside the bounds of the array.");
    return _videoVideoData[levelNumber - 1];
}

}  // namespace Scripts::Infrastructure::Services::Balance
