#pragma once

namespace Scripts::Infrastructure::Services {

// Marks the game's services (the interfaces the registry hands out).
class IService {
public:
    virtual ~IService() = default;
};

}  // namespace Scripts::Infrastructure::Services
