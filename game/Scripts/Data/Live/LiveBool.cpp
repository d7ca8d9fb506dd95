/*
 * Keeps a switch through the store's integer calls: the constructor loads it once, and each later
 * SetValue in the base class comes back to Save here.
 */
#include "game/Scripts/Data/Live/LiveBool.h"

#include "game/Scripts/Data/Live/LiveStore.h"

namespace Scripts::Data::Live {

LiveBool::LiveBool(std::string key, bool defaultValue) : LiveData(std::move(key)) { ReadFromStore(defaultValue); }

bool LiveBool::Load(const std::string& key, bool defaultValue) {
    return Store().GetInt(key, defaultValue ? 1 : 0) != 0;
}

void LiveBool::Save(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }

}  // namespace Scripts::Data::Live
