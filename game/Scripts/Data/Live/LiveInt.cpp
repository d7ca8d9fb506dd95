/*
 * Connects a cached integer to the store's integer calls; the store is touched once at
 * construction and then on each assignment.
 */
#include "game/Scripts/Data/Live/LiveInt.h"

#include "game/Scripts/Data/Live/LiveStore.h"

namespace Scripts::Data::Live {

LiveInt::LiveInt(std::string key, int defaultValue) : LiveData(std::move(key)) { ReadFromStore(defaultValue); }

int LiveInt::Load(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }

void LiveInt::Save(const std::string& key, int value) { Store().SetInt(key, value); }

}  // namespace Scripts::Data::Live
