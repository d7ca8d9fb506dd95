#pragma once
#include "game/Quenby/ToolKit/Common/TypeHelper.h"

namespace Scripts::ToolKit::Helper {

using Quenby::ToolKit::TypeHelper;

}  // namespace Scripts::ToolKit::Helper
