/*
 * Declares the integer kind of live value; callers use the base class's Value and SetValue, since
 * Load and Save are protected.
 */
#pragma once
#include "game/Scripts/Data/Live/LiveData.h"

namespace Scripts::Data::Live {

// A persisted 32-bit signed integer.
class LiveInt final : public LiveData<int> {
public:
    LiveInt(std::string key, int defaultValue);

protected:
    int Load(const std::string& key, int defaultValue) override;
    void Save(const std::string& key, int value) override;
};

}  // namespace Scripts::Data::Live
