#pragma once
#include "sdk/Attribution/AttributionConfig.h"

#include <string>

namespace Quenby {

// The attribution SDK's settings of the product.
struct AttributionSettings {
    std::string AppToken;
    Sdk::Attribution::Environment AttributionEnvironment = Sdk::Attribution::Environment::Sandbox;
    Sdk::Attribution::LogLevel AttributionLogLevel = Sdk::Attribution::LogLevel::Info;
};

}  // namespace Quenby
