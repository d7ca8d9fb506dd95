#pragma once
#include "game/Scripts/Data/Live/LiveData.h"

namespace Scripts::Data::Live {

// A persisted switch kept as the integer 1 (on) or 0 (off); any non-zero integer reads as on.
class LiveBool final : public LiveData<bool> {
public:
    LiveBool(std::string key, bool defaultValue);

protected:
    bool Load(const std::string& key, bool defaultValue) override;
    void Save(const std::string& key, bool value) override;
};

}  // namespace Scripts::Data::Live
