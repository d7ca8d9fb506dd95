#pragma once
#include "sdk/Mediation/MediationTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Sdk::Mediation {

// The full-screen test card of the ad being shown.
struct AdCard {
    AdKind kind = AdKind::Interstitial;
    std::string adUnitId;
    std::string placement;
    float secondsLeft = 0;        // of its display time (unscaled seconds)
    bool closesBySelf = true;     // at the end of its display time; otherwise it waits for its button
    bool closable = false;        // the close button is live
    float rewardSecondsLeft = 0;  // rewarded: watching still needed for the reward (unscaled seconds)
    Reward reward;                // rewarded: what watching it earns
};

// A banner that was asked to show.
struct BannerStrip {
    std::string adUnitId;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background;
    bool loaded = false;  // drawn only once its ad has loaded
};

// What a renderer needs to draw the SDK's ads, and the presses it passes back.
class IAdSurface {
public:
    virtual ~IAdSurface() = default;

    virtual std::optional<AdCard> Card() const = 0;
    virtual std::vector<BannerStrip> VisibleBanners() const = 0;

    // The card's close button; false while it is not closable or when no card is up.
    virtual bool PressClose() = 0;
    // A press on the card or on a banner: a click-through.
    virtual bool PressCard() = 0;
    virtual bool PressBanner(const std::string& adUnitId) = 0;
};

}  // namespace Sdk::Mediation
