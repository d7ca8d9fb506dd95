/*
 * Tests start-up in two layers: an installer that clones a component service from a resource
 * template, and a scene object that boots the whole game once and then removes itself. Tests write
 * templates or a scene into the temporary resources, then run an installer or load the scene. The
 * service container and the starter's machine are static and outlive a test's world, so they are
 * reset after each test.
 */
#include "game/Scripts/Infrastructure/Services/Balance/IBalanceService.h"
#include "engine/core/Errors.h"
#include "engine/prefs/Preferences.h"
#include "engine/templates/ComponentTypes.h"
#include "game/Scripts/Infrastructure/Initialization/GameStarter.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/GameComponents.h"
#include "support/GameStart.h"
#include "support/EngineFixture.h"
#include "game/Scripts/ProcessState.h"
#include "game/Scripts/ProjectSettingsSource.h"
#include "support/ScopedEnv.h"

namespace {

using Scripts::Infrastructure::Initialization::GameStarter;
using Scripts::Infrastructure::Initialization::Installers::InstantiatorInstaller;
using Scripts::Infrastructure::Initialization::InstallersBase::MonoServiceInstaller;
using Scripts::Infrastructure::Services::DiContainer;

// Holds nothing but its virtual destructor, which makes it polymorphic; the cast back to the
// component further down needs that.
class IClock {
public:
    virtual ~IClock() = default;
};
class ClockService : public Engine::Component, public IClock {};

// Adds just the constructors; the search, the cloning and the registration under IClock come from
// the base.
class ClockInstaller : public MonoServiceInstaller<ClockService, IClock> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;
};

class StartupTest : public TestSupport::EngineFixture {
protected:
    // The component type is registered by name because the template below refers to it as the text
    // ClockService.
    void SetUp() override {
        EngineFixture::SetUp();
        TestSupport::PrepareGame(Runtime());
        Engine::ComponentTypes::Register<ClockService>("ClockService");
    }
    void TearDown() override {
        // Done while the engine is still up, as services in the container can be components living
        // in its world.
        Scripts::ResetProcessState();
        EngineFixture::TearDown();
    }
};

TEST_F(StartupTest, AComponentInstallerNeedsTheInstantiatorFirst) {
    try {
        // The constructor itself throws, so the instantiator has to be registered before an
        // installer is even created, not just before it installs.
        ClockInstaller installer(nullptr);
        FAIL() << "expected an error";
    } catch (const Engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Service not registered");
    }
}

TEST_F(StartupTest, AComponentInstallerClonesTheFirstMatchingTemplateUnderItsParent) {
    // This template has no ClockService, so the match has to rest on the component and not on
    // lying in the folder.
    WriteResource("Services/Other.json", R"({ "name": "Other" })");
    WriteResource("Services/Clock.json", R"({ "name": "Clock", "components": [ { "type": "ClockService" } ] })");
    InstantiatorInstaller().InstallBindings();
    auto* root = World().CreateObject("Infrastructure");
    ClockInstaller(root).InstallBindings();
    auto clock = DiContainer::Get<IClock>();
    // The container hands out the interface, so the cast recovers the component and, through it,
    // the scene object it sits on.
    auto* component = dynamic_cast<ClockService*>(clock.Get());
    ASSERT_NE(component, nullptr);
    // The same address on both sides shows that the registered service is the clone and that the
    // clone hangs under the given parent.
    EXPECT_EQ(&component->Object(), root->Find("Clock"));
}

TEST_F(StartupTest, AComponentInstallerWithoutATemplateRegistersNothing) {
    InstantiatorInstaller().InstallBindings();
    // No template was written, so there is no first match to take, and that surfaces as an index
    // error before anything is registered.
    EXPECT_THROW(ClockInstaller(nullptr).InstallBindings(), Engine::IndexOutOfRangeError);
    EXPECT_FALSE(DiContainer::IsRegistered<IClock>());
}

TEST_F(StartupTest, TheFirstSceneStartsTheMachineOnceAndTheStarterRemovesItself) {
    // The whole start-up runs: every packed template, setting and clip is needed.
    std::filesystem::copy(VL_RESOURCES_DIR, TempDir() / "resources",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // Points the user's data directory into the temporary one, so the run keeps away from the real
    // user's files.
    TestSupport::ScopedEnv dataHome("XDG_DATA_HOME", TempDir().c_str());
    Engine::Preferences::Open(Runtime(), TempDir() / "prefs.json");
    // Written after the copy, which overwrites existing files and would replace a scene of the
    // same name.
    WriteResource("Scenes/Main.json",
                  R"({ "objects": [ { "name": "GameStarter", "components": [ { "type": "GameStarter" } ] } ] })");
    World().LoadScene("Main");
    auto* machine = GameStarter::Machine();
    ASSERT_NE(machine, nullptr);
    EXPECT_NE(machine->ActiveState(), nullptr);
    ASSERT_NE(World().FindRoot("Infrastructure"), nullptr);
    // The starter is destroyed at the end of a frame, so it is gone only after a step, while the
    // machine exists as soon as the scene has loaded.
    Step();
    EXPECT_EQ(World().FindRoot("GameStarter"), nullptr);

    World().LoadScene("Main");  // a second starter starts nothing
    // The same address means the second starter did not build a machine of its own.
    EXPECT_EQ(GameStarter::Machine(), machine);
    Step();
    EXPECT_EQ(World().FindRoot("GameStarter"), nullptr);
    EXPECT_NE(World().FindRoot("Infrastructure"), nullptr);  // survived the load
}

TEST_F(StartupTest, AFailedStartLeavesTheStarterInPlaceAndTheFlagDown) {
    // No service templates: the first component installer fails.
    TestSupport::ScopedEnv dataHome("XDG_DATA_HOME", TempDir().c_str());
    Engine::Preferences::Open(Runtime(), TempDir() / "prefs.json");
    WriteResource("Scenes/Main.json",
                  R"({ "objects": [ { "name": "GameStarter", "components": [ { "type": "GameStarter" } ] } ] })");
    // The installer's error passes through the scene load to the caller, so a failed start is not
    // silent.
    EXPECT_THROW(World().LoadScene("Main"), Engine::IndexOutOfRangeError);
    Step();  // the end of the frame, where a destroyed object would go
    EXPECT_NE(World().FindRoot("GameStarter"), nullptr) << "a failed start keeps its starter";
    // The next starter tries again: the flag stayed down.
    std::filesystem::copy(VL_RESOURCES_DIR, TempDir() / "resources",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // Written again because the copy may have replaced it.
    WriteResource("Scenes/Main.json",
                  R"({ "objects": [ { "name": "GameStarter", "components": [ { "type": "GameStarter" } ] } ] })");
    // The failed start had already registered some services; the second one begins with an empty
    // container.
    DiContainer::ResetForTests();
    // Resources looked up before the copy could otherwise still be answered from the cache.
    Runtime().GetResources().ClearCache();
    World().LoadScene("Main");
    EXPECT_NE(GameStarter::Machine(), nullptr);
    EXPECT_TRUE(DiContainer::IsRegistered<Scripts::Infrastructure::Services::Balance::IBalanceService>())
        << "the second starter ran the bootstrap";
    Step();
    EXPECT_EQ(World().FindRoot("GameStarter"), nullptr) << "a started game removes its starter";
}

}  // namespace
