#pragma once
#include "game/Quenby/ToolKit/FromSceneAssetAttribute.h"

namespace Scripts::Utilities {

using Quenby::ToolKit::FromSceneAssetAttribute;

}  // namespace Scripts::Utilities
