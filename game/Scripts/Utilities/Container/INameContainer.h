#pragma once
#include "game/Quenby/ToolKit/INameContainer.h"

namespace Scripts::Utilities::Container {

using Quenby::ToolKit::INameContainer;

}  // namespace Scripts::Utilities::Container
