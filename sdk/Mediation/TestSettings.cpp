/*
 * Turns a JSON object into test settings: both entry points, text and resource file, end in
 * FromFile, which starts from the defaults and overwrites the fields it finds, checking numbers
 * against a range.
 */
#include "sdk/Mediation/TestSettings.h"

#include "engine/core/DataFile.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace Sdk::Mediation {
namespace {

// A field left out keeps its default.
template <typename T>
void Read(const Engine::DataValue& root, const char* key, T& field) {
    if (const auto value = root.Find(key)) field = value->As<T>();
}
// The limits use type_identity_t so that T is deduced from the field alone. For fillChance T is
// float and the integer limits 0 and 1 convert to it; deducing from them as well would conflict
// and not compile.
template <typename T>
void Read(const Engine::DataValue& root, const char* key, T& field, std::type_identity_t<T> min,
          std::type_identity_t<T> max) {
    if (const auto value = root.Find(key)) field = value->Within<T>(min, max);
}

}  // namespace

TestSettings TestSettings::FromJsonText(const std::string& text, const std::string& fileName) {
    return FromFile(Engine::DataFile::Parse(text, fileName));
}

// Each field is checked alone, not against the others. A rewardWatchTime of 20 with a
// rewardedDisplayTime of 15 is accepted, and a card that closes by itself then ends before its
// reward.
TestSettings TestSettings::FromFile(const Engine::DataFile& file) {
    const Engine::DataValue reader = file.Root();
    reader.ExpectObject("an object of settings");
    TestSettings settings;
    constexpr float Long = 3600;  // no test-mode delay is longer than an hour
    Read(reader, "seed", settings.seed, 0, std::numeric_limits<std::uint32_t>::max());
    Read(reader, "initializeLatency", settings.initializeLatency, 0, Long);
    Read(reader, "loadLatency", settings.loadLatency, 0, Long);
    Read(reader, "fillChance", settings.fillChance, 0, 1);
    Read(reader, "loadFailureChance", settings.loadFailureChance, 0, 1);
    Read(reader, "displayFailureChance", settings.displayFailureChance, 0, 1);
    Read(reader, "interstitialDisplayTime", settings.interstitialDisplayTime, 0, Long);
    Read(reader, "rewardedDisplayTime", settings.rewardedDisplayTime, 0, Long);
    Read(reader, "rewardWatchTime", settings.rewardWatchTime, 0, Long);
    Read(reader, "closableAfter", settings.closableAfter, 0, Long);
    Read(reader, "autoClose", settings.autoClose);
    Read(reader, "rewardAfterHidden", settings.rewardAfterHidden);
    Read(reader, "readyUntilDisplayed", settings.readyUntilDisplayed);
    Read(reader, "revenue", settings.revenue, 0, 1000);
    Read(reader, "rewardLabel", settings.rewardLabel);
    Read(reader, "rewardAmount", settings.rewardAmount, 0, 1'000'000'000);
    return settings;
}

// Reads only the resolved file path; the other two parameters are not used. The result is never
// null, as errors leave by exception.
std::shared_ptr<TestSettings> TestSettings::LoadResource(Engine::Resources&, const std::string&,
                                                         const std::filesystem::path& file) {
    return std::make_shared<TestSettings>(FromFile(Engine::DataFile::Load(file)));
}

}  // namespace Sdk::Mediation
