#pragma once
#include "game/Scripts/UI/WindowBase/SimpleScreen.h"

namespace Scripts::UI::Screens {

// Covers the screens below it while the level list or a level's video loads; opened
// and closed by whoever loads.
class LoadingScreen : public WindowBase::SimpleScreen {};

}  // namespace Scripts::UI::Screens
