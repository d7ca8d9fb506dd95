#pragma once
#include "game/Quenby/ToolKit/IIDContainer.h"

namespace Scripts::Utilities::Container {

using Quenby::ToolKit::IIDContainer;

}  // namespace Scripts::Utilities::Container
