#pragma once
#include <string>

namespace Quenby {

// The attribution SDK's settings of the product, as authored. The toolkit does not know
// the SDK: the environment and the log level are the SDK's own numbers (environment 0
// sandbox, 1 production; log level 1 verbose to 7 suppress), turned into its types by the
// game's attribution adapter.
struct AttributionSettings {
    std::string AppToken;
    int AttributionEnvironment = 0;  // sandbox
    int AttributionLogLevel = 3;     // info
};

}  // namespace Quenby
