/*
 * Turns level milestones into attribution events. Both report methods go through one helper, which
 * pairs the event's authored token with a single parameter that carries the level number as text.
 * The ids come from the template through Load, while Setup starts the adapter those events are
 * sent through.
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
    // Converted at each report, so a key changed by Load counts from the next event on.
    const std::string eventText = token;
    _attributionAnalytics.TrackEvent(
        eventText, AttributionAnalytics::Parameters{{std::string(_gameplaySettings.LevelId), std::to_string(level)}});
}

void AnalyticsService::Load(const Engine::TemplateFields& fields) {
    // Without this record the ids stay as they are; within it, a missing field keeps its current
    // key, which is passed as the default.
    if (!fields.Has("gameplaySettings")) return;
    const Engine::TemplateFields gameplay = fields.Nested(fields.Field("gameplaySettings"));
    _gameplaySettings.LevelStartToken.key = gameplay.Get<int>("LevelStartToken", _gameplaySettings.LevelStartToken.key);
    _gameplaySettings.LevelCompleteToken.key =
        gameplay.Get<int>("LevelCompleteToken", _gameplaySettings.LevelCompleteToken.key);
    _gameplaySettings.LevelId.key = gameplay.Get<int>("LevelId", _gameplaySettings.LevelId.key);
}

}  // namespace Scripts::Infrastructure::Services::Analytics
