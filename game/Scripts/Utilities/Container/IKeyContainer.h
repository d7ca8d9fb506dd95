#pragma once
#include "game/Quenby/ToolKit/IKeyContainer.h"

namespace Scripts::Utilities::Container {

using Quenby::ToolKit::IKeyContainer;

}  // namespace Scripts::Utilities::Container
