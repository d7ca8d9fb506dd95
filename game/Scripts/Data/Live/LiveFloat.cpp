/*
 * Connects a cached float to the store's float calls, with no conversion or range check on the
 * way.
 */
#include "game/Scripts/Data/Live/LiveFloat.h"

#include "game/Scripts/Data/Live/LiveStore.h"

namespace Scripts::Data::Live {

// The read happens here because a virtual call from the base constructor could not reach this
// class's Load.
LiveFloat::LiveFloat(std::string key, float defaultValue) : LiveData(std::move(key)) { ReadFromStore(defaultValue); }

float LiveFloat::Load(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }

void LiveFloat::Save(const std::string& key, float value) { Store().SetFloat(key, value); }

}  // namespace Scripts::Data::Live
