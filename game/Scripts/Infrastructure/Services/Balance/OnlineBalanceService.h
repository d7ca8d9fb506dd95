#pragma once
#include "game/Scripts/Infrastructure/Services/Balance/IBalanceService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Scripts::Infrastructure::Services::Balance {

// The levels of the online list: one video link per level, downloaded from
// Settings::ConfigUrl. Make it with std::make_shared: a running download keeps it alive.
class OnlineBalanceService : public IBalanceService, public std::enable_shared_from_this<OnlineBalanceService> {
public:
    // Starts the download on the routine runner and returns. Later, on the main thread,
    // `success` runs once the links are stored, or `error` when the list could not be had.
    void Load(std::function<void()> success, std::function<void()> error);

    // A new object on every call; an index-out-of-range error outside 1..LevelsCount.
    std::shared_ptr<Game::Videos::VideoData> GetLevelBalance(int levelNumber) override;
    // Valid after a successful Load.
    int LevelsCount() const override { return _links ? static_cast<int>(_links->size()) : 0; }

private:
    std::optional<std::vector<std::string>> _links;  // absent until a Load has succeeded
};

}  // namespace Scripts::Infrastructure::Services::Balance
