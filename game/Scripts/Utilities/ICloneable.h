#pragma once
#include "game/Quenby/ToolKit/ICloneable.h"

namespace Scripts::Utilities {

using Quenby::ToolKit::ICloneable;

}  // namespace Scripts::Utilities
