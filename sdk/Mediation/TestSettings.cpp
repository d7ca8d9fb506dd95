/*
 * Turns JSON text into checked TestSettings. LoadResource reads a whole file and hands its text to
 * FromJsonText, which parses it and passes each known key through a Reader that checks type and
 * range before storing. A key that is absent leaves the struct's default in place, and a key
 * nobody asks for is ignored. The first bad value throws an Engine::Error that starts with the
 * file name, so a caller gets complete settings or none.
 */
#include "sdk/Mediation/TestSettings.h"

#include "engine/core/Errors.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace Sdk::Mediation {
namespace {

// Keeps references only, so the parsed JSON and the file name must outlive the reader.
class Reader {
public:
    Reader(const nlohmann::json& json, const std::string& fileName) : _json(json), _fileName(fileName) {}

    // The field's own type picks the check, and the inclusive bounds apply to numbers alone. A key
    // present with the value null is not treated as absent: it fails the type check.
    template <typename T>
    void Read(const char* key, T& field, double min = -1e300, double max = 1e300) {
        if (!_json.contains(key)) return;
        const auto& value = _json.at(key);
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) Fail(key, "expected true or false");
            field = value.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!value.is_string()) Fail(key, "expected a text");
            field = value.get<std::string>();
        } else {
            if (!value.is_number()) Fail(key, "expected a number");
            // A whole number written as 2.0 or 1e2 is refused too, since the parser stores both as
            // floating point.
            if (std::is_integral_v<T> && !value.is_number_integer()) Fail(key, "expected a whole number");
            const double number = value.get<double>();
            // Compared as a double before the conversion to T, so a seed of -1 or 4294967296 is
            // refused instead of wrapping round.
            if (number < min || number > max) Fail(key, fmt::format("{} is outside {} to {}", number, min, max));
            field = value.get<T>();
        }
    }

private:
    [[noreturn]] void Fail(const char* key, const std::string& why) const {
        throw Engine::Error(fmt::format("{}: field '{}': {}", _fileName, key, why));
    }
    const nlohmann::json& _json;
    const std::string& _fileName;
};

}  // namespace

TestSettings TestSettings::FromJsonText(const std::string& text, const std::string& fileName) {
    // The false turns off the parser's exceptions; bad text then yields a discarded value, and the
    // error can name the file.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) throw Engine::Error(fmt::format("{}: not valid JSON", fileName));
    // Without this check an array such as [1] would pass as all defaults, because contains()
    // answers false for anything but an object.
    if (!json.is_object()) throw Engine::Error(fmt::format("{}: expected a JSON object", fileName));
    TestSettings settings;
    Reader reader(json, fileName);
    constexpr double Long = 3600;  // no test-mode delay is longer than an hour
    reader.Read("seed", settings.seed, 0, 4294967295.0);
    reader.Read("initializeLatency", settings.initializeLatency, 0, Long);
    reader.Read("loadLatency", settings.loadLatency, 0, Long);
    reader.Read("fillChance", settings.fillChance, 0, 1);
    reader.Read("loadFailureChance", settings.loadFailureChance, 0, 1);
    reader.Read("displayFailureChance", settings.displayFailureChance, 0, 1);
    reader.Read("interstitialDisplayTime", settings.interstitialDisplayTime, 0, Long);
    reader.Read("rewardedDisplayTime", settings.rewardedDisplayTime, 0, Long);
    reader.Read("rewardWatchTime", settings.rewardWatchTime, 0, Long);
    reader.Read("closableAfter", settings.closableAfter, 0, Long);
    reader.Read("autoClose", settings.autoClose);
    reader.Read("rewardAfterHidden", settings.rewardAfterHidden);
    reader.Read("readyUntilDisplayed", settings.readyUntilDisplayed);
    reader.Read("revenue", settings.revenue, 0, 1000);
    reader.Read("rewardLabel", settings.rewardLabel);
    reader.Read("rewardAmount", settings.rewardAmount, 0, 1e9);
    return settings;
}

std::shared_ptr<TestSettings> TestSettings::LoadResource(Engine::Resources&, const std::string&,
                                                         const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Engine::Error(fmt::format("{}: cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<TestSettings>(FromJsonText(text.str(), file.string()));
}

}  // namespace Sdk::Mediation
