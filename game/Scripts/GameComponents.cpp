#include "game/Scripts/GameComponents.h"

#include "engine/templates/ComponentTypes.h"
#include "engine/video/VideoPlayer.h"
#include "game/Scripts/Infrastructure/Initialization/GameStarter.h"
#include "game/Scripts/Infrastructure/Services/Ads/AdsService.h"
#include "game/Scripts/Infrastructure/Services/Analytics/AnalyticsService.h"
#include "game/Scripts/Infrastructure/Services/ApplicationCycle/ApplicationCycleService.h"
#include "game/Scripts/Infrastructure/Services/AssetsManager/AssetsService.h"
#include "game/Scripts/Infrastructure/Services/CoroutineRunner/CoroutineRunnerService.h"
#include "game/Scripts/Infrastructure/Services/Pool/PoolService.h"

namespace Scripts {

void RegisterGameComponents() {
    using Engine::ComponentTypes::Register;
    Register<Infrastructure::Initialization::GameStarter>("GameStarter");
    Register<Infrastructure::Services::Analytics::AnalyticsService>("AnalyticsService");
    Register<Infrastructure::Services::Ads::AdsService>("AdsService");
    Register<Infrastructure::Services::AssetsManager::AssetsService>("AssetsService");
    Register<Infrastructure::Services::ApplicationCycle::ApplicationCycleService>("ApplicationCycleService");
    Register<Infrastructure::Services::CoroutineRunner::CoroutineRunnerService>("CoroutineRunnerService");
    Register<Infrastructure::Services::Pool::PoolService>("PoolService");
    Register<Engine::VideoPlayer>("VideoPlayer");
}

}  // namespace Scripts
