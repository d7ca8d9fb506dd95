/*
 * Turns level starts and completions into attribution events with one parameter, the level number
 * as text. Load takes the ids from the template, Setup starts the back end with the project
 * settings, and both level methods then go through TrackLevel. Setup has to come before the first
 * level event, because the tracking path does not check whether the back end is ready.
 */
#include "game/Scripts/Infrastructure/Services/Analytics/AnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/templates/TemplateFields.h"

namespace Scripts::Infrastructure::Services::Analytics {

void AnalyticsService::Setup() {
    _settings = &Quenby::ToolKit::ProjectSettings::I();
    _attributionAnalytics.Init(*_settings);
}

void AnalyticsService::LevelStarted(int level) {
    Engine::Log::Info("LEVEL STARTED");
    TrackLevel(_gameplaySettings.LevelStartToken, level);
}

void AnalyticsService::LevelCompleted(int level) {
    Engine::Log::Info("LEVEL COMPLETED");
    TrackLevel(_gameplaySettings.LevelCompleteToken, level);
}

void AnalyticsService::TrackLevel(const Quenby::ToolKit::EventToken& token, int level) {
    const std::string eventText = token;
    _attributionAnalytics.TrackEvent(eventText, AttributionAnalytics::Parameters{
                                                    {std::string(_gameplaySettings.LevelId), std::to_string(level)}});
}

void AnalyticsService::Load(const Engine::TemplateFields& fields) {
    if (!fields.Has("gameplaySettings")) return;
    const nlohmann::json& gameplay = fields.Json().at("gameplaySettings");
    // An absent key keeps the id already held. A present value must be a JSON integer: 3 is
    // accepted, while 3.0 and "3" go to Fail.
    auto id = [&](const char* key, int fallback) {
        if (!gameplay.contains(key)) return fallback;
        if (!gameplay.at(key).is_number_integer()) fields.Fail("gameplaySettings", std::string(key) + " is not a whole number");
        return gameplay.at(key).get<int>();
    };
    _gameplaySettings.LevelStartToken.key = id("LevelStartToken", _gameplaySettings.LevelStartToken.key);
    _gameplaySettings.LevelCompleteToken.key = id("LevelCompleteToken", _gameplaySettings.LevelCompleteToken.key);
    _gameplaySettings.LevelId.key = id("LevelId", _gameplaySettings.LevelId.key);
}

}  // namespace Scripts::Infrastructure::Services::Analytics
