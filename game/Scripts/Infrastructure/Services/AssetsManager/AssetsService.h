/*
 * Joins the empty assets interface to a component, with no members or behaviour of its own.
 */
#pragma once
#include "engine/scene/Component.h"
#include "game/Scripts/Infrastructure/Services/AssetsManager/IAssetsService.h"

namespace Scripts::Infrastructure::Services::AssetsManager {

class AssetsService : public Engine::Component, public IAssetsService {};

}  // namespace Scripts::Infrastructure::Services::AssetsManager
