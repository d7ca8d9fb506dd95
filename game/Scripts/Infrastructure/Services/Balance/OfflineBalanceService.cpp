/*
 * Builds the list of level videos from the clip names found in one folder, then serves them by
 * level number. The number of clips found is taken as the number of levels, so the levels must run
 * from 1 to that count without a gap.
 */
#include "game/Scripts/Infrastructure/Services/Balance/OfflineBalanceService.h"

#include "engine/core/Errors.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

#include <charconv>
#include <string>
#include <string_view>

namespace Scripts::Infrastructure::Services::Balance {

namespace {

// N for a clip named exactly as level N's (N from 1, without leading zeros), else 0.
int LevelNumberOf(std::string_view name) {
    constexpr std::string_view Pattern = OfflineBalanceService::LevelBalancePattern;
    // The fixed text ahead of the placeholder, taken from the pattern itself so that parsing here
    // and formatting in Load cannot drift apart.
    constexpr std::string_view Prefix = Pattern.substr(0, Pattern.find('{'));
    if (!name.starts_with(Prefix)) return 0;
    name.remove_prefix(Prefix.size());
    if (name.empty() || name.front() == '0') return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole rest must be digits: "12" gives 12, but "12b" stops early and a number too large
    // for int reports an error, so both give 0.
    return error == std::errc() && end == name.data() + name.size() ? number : 0;
}

}  // namespace

void OfflineBalanceService::Load() {
    const Engine::Resources& resources = Engine::Runtime::Current().GetResources();
    // Only the names are read here; each clip is opened when its level is entered.
    const std::vector<std::string> names = resources.List(BalancePath, Engine::VideoClip::Extension);
    const std::string folder = std::string(BalancePath) + "/";
    const int count = static_cast<int>(names.size());
    // One slot more than there are clips, so levels index it directly and slot 0 absorbs the names
    // that are no level's.
    std::vector<bool> present(static_cast<size_t>(count) + 1);
    for (const std::string& name : names)
        if (const int number = LevelNumberOf(std::string_view(name).substr(folder.size())); number <= count)
            present[static_cast<size_t>(number)] = true;
    std::vector<std::shared_ptr<Game::Videos::VideoData>> levels(static_cast<size_t>(count));
    // With clips for levels 1, 2 and 4 the count is 3: 4 was passed over above as too high, and
    // the loop throws at 3. A stray clip in the folder raises the count and fails the same way.
    for (int i = 1; i <= count; ++i) {
        if (!present[static_cast<size_t>(i)])
            throw Engine::NullReferenceError(fmt::format("Level {0} balance not found", i));
        levels[static_cast<size_t>(i) - 1] =
            std::make_shared<Game::Videos::OfflineVideoData>(folder + fmt::format(LevelBalancePattern, i));
    }
    // Stored only after each level was found, so a failed load leaves the previous levels in
    // place.
    _levelsCount = count;
    _videoVideoData = std::move(levels);
}

std::shared_ptr<Game::Videos::VideoData> OfflineBalanceService::GetLevelBalance(int levelNumber) {
    // Level numbers start at 1 and slots at 0: with three levels, 3 reads slot 2, while 0 and 4
    // throw.
    if (levelNumber < 1 || levelNumber > static_cast<int>(_videoVideoData.size()))
        throw Engine::IndexOutOfRangeError("Index was outside the bounds of the array.");
    return _videoVideoData[levelNumber - 1];
}

}  // namespace Scripts::Infrastructure::Services::Balance
