#pragma once

namespace Scripts::UI::System {

class ICloseableUIService {
public:
    virtual ~ICloseableUIService() = default;
    // Force-closes every open window, screens and popups alike.
    virtual void CloseAll() = 0;
};

}  // namespace Scripts::UI::System
