/*
 * Declares the float kind of live value, which supplies the load and save steps that the base
 * class calls around its cached copy.
 */
#pragma once
#include "game/Scripts/Data/Live/LiveData.h"

namespace Scripts::Data::Live {

// A persisted 32-bit float.
class LiveFloat final : public LiveData<float> {
public:
    LiveFloat(std::string key, float defaultValue);

protected:
    float Load(const std::string& key, float defaultValue) override;
    void Save(const std::string& key, float value) override;
};

}  // namespace Scripts::Data::Live
