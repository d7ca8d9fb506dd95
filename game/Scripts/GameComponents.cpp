#include "game/Scripts/GameComponents.h"

#include "engine/templates/ComponentTypes.h"
#include "game/Scripts/Infrastructure/Initialization/GameStarter.h"

namespace Scripts {

void RegisterGameComponents() {
    using Engine::ComponentTypes::Register;
    Register<Infrastructure::Initialization::GameStarter>("GameStarter");
}

}  // namespace Scripts
