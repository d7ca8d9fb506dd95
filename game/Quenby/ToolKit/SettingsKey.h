#pragma once
#include "game/Quenby/ToolKit/ProjectSettings.h"

#include <string>

namespace Quenby::ToolKit {

// An id into one list of the project settings that turns into that list's text.
template <std::string (ProjectSettings::*Lookup)(int) const>
struct SettingsKey {
    int key = 0;

    operator std::string() const { return (ProjectSettings::I().*Lookup)(key); }
};

using InterstitialKey = SettingsKey<&ProjectSettings::GetInterstitialKey>;
using RewardedKey = SettingsKey<&ProjectSettings::GetRewardedKey>;
using EventToken = SettingsKey<&ProjectSettings::GetEventTokenKey>;
// The parameter name: "event_param_" and the key of the event-parameter entry, built the
// same way as the other three.
using EventParam = SettingsKey<&ProjectSettings::GetEventParamKey>;

}  // namespace Quenby::ToolKit
