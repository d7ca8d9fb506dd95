#pragma once
#include "game/Scripts/Infrastructure/Services/Ads/AdsMessageType.h"

#include <string>

namespace Scripts::Infrastructure::Services::Ads {

// The player-facing texts of the ad messages; "<br>" breaks the line. Nothing shows them yet.
struct AdsMessageTypeMessages {
    AdsMessageTypeMessages() = delete;

    // Fails with an ArgumentOutOfRangeError naming "parameter" for any other value.
    static std::string GetMessage(AdsMessageType type);
};

}  // namespace Scripts::Infrastructure::Services::Ads
