#pragma once

namespace Scripts::Infrastructure::Services::AssetsManager {

// Installed with the other services; it offers nothing yet.
class IAssetsService {
public:
    virtual ~IAssetsService() = default;
};

}  // namespace Scripts::Infrastructure::Services::AssetsManager
