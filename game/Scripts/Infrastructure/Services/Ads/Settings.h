#pragma once
#include "game/Scripts/Infrastructure/Services/Ads/MediationAds.h"

#include <memory>

namespace Scripts::Infrastructure::Services::Ads {

// The ads service's authored settings and its adapter.
struct Settings {
    bool DebugLog = false;  // write the show and hide lines
    MediationAds _mediationAds;

    // Initialises the adapter and hands it over; it stays owned here.
    MediationAds& GetAds(ServiceHandle<Analytics::IAnalyticsService> analytics) {
        return _mediationAds.Init(std::move(analytics));
    }
};

}  // namespace Scripts::Infrastructure::Services::Ads
