#pragma once
#include <string>

namespace Sdk::Mediation {

enum class AdKind {
    Interstitial,
    Rewarded,
    Banner
};

// What the SDK says about one ad in its callbacks.
struct AdInfo {
    std::string adUnitId;
    AdKind kind = AdKind::Interstitial;
    std::string placement;  // as given to the show call; empty until shown
    std::string networkName = "Test Network";
    double revenue = 0;  // US dollars, for revenue-paid callbacks
};

struct ErrorInfo {
    enum Code {
        NoFill = 204,
        InternalError = -1,
        NotInitialized = -5,
        AdNotReady = -24,
        FullscreenAdShowing = -23
    };
    int code = InternalError;
    std::string message;
};

struct Reward {
    std::string label;
    int amount = 0;
};

// Passed with the initialised notification.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    bool isTestMode = true;
};

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// Components 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace Sdk::Mediation
