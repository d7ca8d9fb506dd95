#pragma once
#include <string>

namespace Quenby::ToolKit {

// The ad-mediation SDK's key and ad unit ids. The game runs the Android ids; the iOS ids
// are kept with the asset but not read.
struct MediationSettings {
    std::string SDKKey;
    std::string AndroidInterstitialId;
    std::string AndroidBannerId;
    std::string AndroidRewardedId;
    std::string IOSInterstitialId;
    std::string IOSBannerId;
    std::string IOSRewardedId;

    const std::string& InterstitialId() const { return AndroidInterstitialId; }
    const std::string& BannerId() const { return AndroidBannerId; }
    const std::string& RewardedId() const { return AndroidRewardedId; }
};

}  // namespace Quenby::ToolKit
