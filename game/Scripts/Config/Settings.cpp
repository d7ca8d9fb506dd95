/*
 * Picks the level list's address, asking the config document again on each call until a value is
 * set; a set empty string counts too.
 */
#include "game/Scripts/Config/Settings.h"

#include "game/Scripts/Config/ConfigDocument.h"

namespace Scripts::Config {

std::string Settings::ConfigUrl() {
    if (_configUrl) return *_configUrl;
    return ConfigDocument::GetString("ConfigUrl", DefaultConfigUrl);
}

}  // namespace Scripts::Config
