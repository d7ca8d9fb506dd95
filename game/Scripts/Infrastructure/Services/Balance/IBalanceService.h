#pragma once
#include "game/Scripts/Game/Videos/VideoData.h"
#include "game/Scripts/Infrastructure/Services/IService.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Balance {

// The level balance: each level's video. Level numbers are 1-based.
class IBalanceService : public IService {
public:
    virtual std::shared_ptr<Game::Videos::VideoData> GetLevelBalance(int levelNumber) = 0;
    virtual int LevelsCount() const = 0;
};

}  // namespace Scripts::Infrastructure::Services::Balance
