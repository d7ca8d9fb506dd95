#pragma once
#include <memory>
#include <vector>

namespace Scripts::Infrastructure::Initialization::InstallersBase {

// Creates one service and registers it. Each installer is made, run once and dropped.
class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings() = 0;

    // Runs each installer in order; the first failure stops the run and propagates.
    static void InstallBindings(const std::vector<std::unique_ptr<Installer>>& installers) {
        for (const auto& installer : installers) installer->InstallBindings();
    }
};

}  // namespace Scripts::Infrastructure::Initialization::InstallersBase
