#pragma once
#include "game/Scripts/Game/Videos/OfflineVideoData.h"
#include "game/Scripts/Infrastructure/Services/Balance/IBalanceService.h"

#include <memory>
#include <vector>

namespace Scripts::Infrastructure::Services::Balance {

// The levels of the clips packed in the resource folder "Balance", named Level_1,
// Level_2, ... in level order, without gaps.
class OfflineBalanceService : public IBalanceService {
public:
    static constexpr const char* BalancePath = "Balance";
    static constexpr const char* LevelBalancePattern = "Level_{0}";

    // Lists the packed clips by name (each is opened when its level is entered). Every clip
    // in the folder counts as a level, so a gap in the numbering or a clip of another name
    // fails with a null-reference error "Level {0} balance not found" for the first number
    // without a clip.
    void Load();

    // The same object for a level on every call; an index-out-of-range error outside
    // 1..LevelsCount.
    std::shared_ptr<Game::Videos::VideoData> GetLevelBalance(int levelNumber) override;
    int LevelsCount() const override { return _levelsCount; }
    const std::vector<std::shared_ptr<Game::Videos::VideoData>>& LevelVideoData() const { return _videoVideoData; }

private:
    int _levelsCount = 0;
    std::vector<std::shared_ptr<Game::Videos::VideoData>> _videoVideoData;  // index = level - 1
};

}  // namespace Scripts::Infrastructure::Services::Balance
