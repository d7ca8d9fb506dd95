#pragma once
#include "game/Quenby/ToolKit/Common/IDHelper.h"

namespace Scripts::Utilities {

using Quenby::ToolKit::IDHelper;

}  // namespace Scripts::Utilities
