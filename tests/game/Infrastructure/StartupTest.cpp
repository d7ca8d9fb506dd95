/*
 * Checks how startup fills the service container. InstantiatorInstaller has to install its
 * bindings before a component installer is even constructed; ClockInstaller then finds a template
 * holding its component, clones it and registers the component under IClock. The last test goes
 * through the whole path instead: a scene with a GameStarter object is loaded, which brings up the
 * machine and the Infrastructure root. The container and the starter keep static state, so the
 * fixture resets both around each test.
 */
#include "engine/core/Errors.h"
#include "engine/prefs/Preferences.h"
#include "game/Scripts/Data/Prefs.h"
#include "engine/templates/ComponentTypes.h"
#include "game/Scripts/Infrastructure/Initialization/GameStarter.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/MonoServiceInstaller.h"
#include "game/Scripts/GameComponents.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace {

using Scripts::Infrastructure::Initialization::GameStarter;
using Scripts::Infrastructure::Initialization::Installers::InstantiatorInstaller;
using Scripts::Infrastructure::Initialization::InstallersBase::MonoServiceInstaller;
using Scripts::Infrastructure::Services::DiContainer;

class IClock {
public:
    virtual ~IClock() = default;
};
// Derives from both so that a template can attach it as a component while callers fetch it as
// IClock. The clone test casts back from IClock to reach the object it sits on.
class ClockService : public Engine::Component, public IClock {};

class ClockInstaller : public MonoServiceInstaller<ClockService, IClock> {
public:
    using MonoServiceInstaller::MonoServiceInstaller;
};

class StartupTest : public TestSupport::EngineFixture {
protected:
    // Types are registered by name here because the templates and scenes written by the tests
    // refer to them by that text, such as "ClockService".
    void SetUp() override {
        EngineFixture::SetUp();
        DiContainer::ResetForTests();
        GameStarter::ResetForTests();
        Scripts::RegisterGameComponents();
        Engine::ComponentTypes::Register<ClockService>("ClockService");
    }
    // The static state is cleared while the engine fixture is still up, as the container may hold
    // components that live in its world.
    void TearDown() override {
        GameStarter::ResetForTests();
        Scripts::Data::Prefs::ResetForTests();
        DiContainer::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(StartupTest, AComponentInstallerNeedsTheInstantiatorFirst) {
    try {
        // The constructor itself throws, so no InstallBindings call is needed to see the error.
        ClockInstaller installer(nullptr);
        FAIL() << "expected an error";
    } catch (const Engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Service not registered");
    }
}

TEST_F(StartupTest, AComponentInstallerClonesTheFirstMatchingTemplateUnderItsParent) {
    // Other has no ClockService component, so the search has to pass over it and take Clock.
    WriteResource("Services/Other.json", R"({ "name": "Other" })");
    WriteResource("Services/Clock.json", R"({ "name": "Clock", "components": [ { "type": "ClockService" } ] })");
    InstantiatorInstaller().InstallBindings();
    auto* root = World().CreateObject("Infrastructure");
    ClockInstaller(root).InstallBindings();
    auto clock = DiContainer::Get<IClock>();
    auto* component = dynamic_cast<ClockService*>(clock.get());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(&component->Object(), root->Find("Clock"));
}

TEST_F(StartupTest, AComponentInstallerWithoutATemplateRegistersNothing) {
    InstantiatorInstaller().InstallBindings();
    // With no template written there is nothing to take as the first match, and the error comes
    // before anything is registered.
    EXPECT_THROW(ClockInstaller(nullptr).InstallBindings(), Engine::IndexOutOfRangeError);
    EXPECT_FALSE(DiContainer::IsRegistered<IClock>());
}

TEST_F(StartupTest, TheFirstSceneStartsTheMachineOnceAndTheStarterRemovesItself) {
    // The bootstrap state installs the game's component services from their templates,
    // the window system with the UI root they refer to.
    for (const char* folder : {"Services", "UI"})
        std::filesystem::copy(std::filesystem::path(VL_RESOURCES_DIR) / folder, TempDir() / "resources" / folder,
                              std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::filesystem::path(VL_RESOURCES_DIR) / "project_settings.json",
                          TempDir() / "resources" / "project_settings.json");
    // Keeps user data inside the temporary directory while the test runs.
    TestSupport::ScopedEnv dataHome("XDG_DATA_HOME", TempDir().c_str());
    Engine::Preferences::Open(*runtime, TempDir() / "prefs.json");
    WriteResource("Scenes/Main.json", R"({ "objects": [ { "name": "GameStarter", "components": [ { "type": "GameStarter" } ] } ] })");
    World().LoadScene("Main");
    auto* machine = GameStarter::Machine();
    ASSERT_NE(machine, nullptr);
    EXPECT_NE(machine->ActiveState(), nullptr);
    ASSERT_NE(World().FindRoot("Infrastructure"), nullptr);
    // The starter's object is looked for after a frame has passed, while the machine is already
    // there when LoadScene returns.
    Step();
    EXPECT_EQ(World().FindRoot("GameStarter"), nullptr);

    World().LoadScene("Main");  // a second starter starts nothing
    // The same pointer shows that the machine outlives the scene and was not built again.
    EXPECT_EQ(GameStarter::Machine(), machine);
    Step();
    EXPECT_EQ(World().FindRoot("GameStarter"), nullptr);
    EXPECT_NE(World().FindRoot("Infrastructure"), nullptr);  // survived the load
}

}  // namespace
