#pragma once
#include "engine/scene/Component.h"
#include "game/Quenby/ToolKit/SettingsKey.h"
#include "game/Scripts/Infrastructure/Services/Analytics/AttributionAnalytics.h"
#include "game/Scripts/Infrastructure/Services/Analytics/IAnalyticsService.h"
#include "game/Scripts/Infrastructure/Services/IService.h"

namespace Scripts::Infrastructure::Services::Analytics {

// Reports level started and completed, with the level number, to the attribution SDK.
// A component service: its ids come with its template in "Services".
class AnalyticsService : public Engine::Component, public IAnalyticsService, public IService {
public:
    // The settings ids of the two events and of their one parameter.
    struct GameplaySettings {
        Quenby::ToolKit::EventToken LevelStartToken;
        Quenby::ToolKit::EventToken LevelCompleteToken;
        Quenby::ToolKit::EventParam LevelId;
    };

    // Called once by the installer: starts the attribution SDK with the project settings.
    void Setup();

    void AdShown(const std::string& adPlacement) override {}
    void AdFailed(const std::string& adPlacement) override {}
    void LevelStarted(int level) override;
    void LevelCompleted(int level) override;

    void Load(const Engine::TemplateFields& fields) override;
    const GameplaySettings& Gameplay() const { return _gameplaySettings; }

private:
    void TrackLevel(const Quenby::ToolKit::EventToken& token, int level);

    AttributionAnalytics _attributionAnalytics;
    GameplaySettings _gameplaySettings;
    const Quenby::ToolKit::ProjectSettings* _settings = nullptr;  // the cached asset; outlives the scene
};

}  // namespace Scripts::Infrastructure::Services::Analytics
