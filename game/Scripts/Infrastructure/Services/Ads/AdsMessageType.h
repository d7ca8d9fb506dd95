/*
 * Names the two ad problems that have a player-facing message.
 */
#pragma once

namespace Scripts::Infrastructure::Services::Ads {

enum class AdsMessageType {
    RewardIsNotAvailable = 0,
    RewardError = 1
};

}  // namespace Scripts::Infrastructure::Services::Ads
