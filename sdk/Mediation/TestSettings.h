#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class DataFile;
class Resources;
}  // namespace Engine

namespace Sdk::Mediation {

// How the SDK's test mode behaves. Times are unscaled seconds, chances 0 to 1.
// Read from the resource "Sdk/mediation_test"; any field may be left out.
struct TestSettings {
    static constexpr const char* Extension = ".json";
    static constexpr const char* ResourcePath = "Sdk/mediation_test";

    std::uint32_t seed = 1;
    float initializeLatency = 0.1f;
    float loadLatency = 0.5f;
    float fillChance = 1;            // of a load that did not fail, the share that gets an ad
    float loadFailureChance = 0;     // loads that fail with an internal error
    float displayFailureChance = 0;  // shows that fail instead of displaying
    float interstitialDisplayTime = 5;
    float rewardedDisplayTime = 15;    // a card closes by itself after its display time
    float rewardWatchTime = 10;        // a rewarded card grants its reward once up this long
    float closableAfter = 3;           // the close button becomes live
    bool autoClose = true;             // false: the card waits for its close button
    bool rewardAfterHidden = false;    // the reward callback comes after the hidden one
    bool readyUntilDisplayed = false;  // the ready query answers true for an ad asked to show until it is up
    double revenue = 0.001;            // per shown ad
    std::string rewardLabel = "coins";
    int rewardAmount = 1;

    // Fails with an Engine::DataError naming the file and the field for a bad file.
    static std::shared_ptr<TestSettings> LoadResource(Engine::Resources&, const std::string& path,
                                                      const std::filesystem::path& file);
    static TestSettings FromJsonText(const std::string& text, const std::string& fileName);

private:
    static TestSettings FromFile(const Engine::DataFile& file);
};

}  // namespace Sdk::Mediation
