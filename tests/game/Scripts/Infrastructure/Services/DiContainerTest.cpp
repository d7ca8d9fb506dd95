/*
 * Tests the container that maps an interface to its one current implementation, the handles it
 * gives out, and the installers that fill it. The container's slots are static, so the fixtures
 * empty them after each test. A service registered as a shared pointer is owned by its slot and
 * its handles, while a component belongs to the scene and is only referred to. The installer tests
 * use small installers that write to a shared step list, which shows the order in which things
 * ran.
 */
#include "engine/core/Errors.h"
#include "engine/scene/World.h"
#include "game/Scripts/Infrastructure/Initialization/InstallersBase/ServiceInstaller.h"
#include "game/Scripts/Infrastructure/Services/DiContainer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Scripts::Infrastructure::Initialization::InstallersBase::Installer;
using Scripts::Infrastructure::Initialization::InstallersBase::ServiceInstaller;
using Scripts::Infrastructure::Services::DiContainer;

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Name() const = 0;
};
// A plain service without an engine object, for the cases where the container owns what it holds.
class Greeter : public IGreeter {
public:
    explicit Greeter(std::string name = "greeter") : _name(std::move(name)) {}
    std::string Name() const override { return _name; }

private:
    std::string _name;
};

class DiContainerTest : public ::testing::Test {
protected:
    // Slots are static and would carry a registration over into the next test, where Get is
    // expected to fail.
    void TearDown() override { DiContainer::ResetForTests(); }
};

TEST_F(DiContainerTest, GetBeforeRegisterFailsAndAfterRegisterGivesTheSameObject) {
    try {
        DiContainer::Get<IGreeter>();
        FAIL() << "expected an error";
    } catch (const Engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Service not registered");
    }
    auto first = std::make_shared<Greeter>("first");
    DiContainer::Register<IGreeter>(first);
    EXPECT_EQ(DiContainer::Get<IGreeter>().Get(), first.get());

    // Registering again replaces the earlier service without an error.
    DiContainer::Register<IGreeter>(std::make_shared<Greeter>("second"));
    EXPECT_EQ(DiContainer::Get<IGreeter>()->Name(), "second");
}

TEST_F(DiContainerTest, NullRegistrationAndEmptyUnregisterFailWithImplementationIsNull) {
    DiContainer::Register<IGreeter>(std::make_shared<Greeter>("kept"));
    try {
        // An empty pointer is refused before the slot is touched, so the service registered
        // earlier stays in use.
        DiContainer::Register<IGreeter>(std::shared_ptr<IGreeter>());
        FAIL();
    } catch (const Engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Implementation is null");
    }
    EXPECT_EQ(DiContainer::Get<IGreeter>()->Name(), "kept");  // slot unchanged

    DiContainer::Unregister<IGreeter>();
    EXPECT_FALSE(DiContainer::IsRegistered<IGreeter>());
    EXPECT_THROW(DiContainer::Get<IGreeter>(), Engine::NullReferenceError);
    try {
        // The slot is already empty, and emptying it twice is an error with the same message as a
        // null registration.
        DiContainer::Unregister<IGreeter>();
        FAIL();
    } catch (const Engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Implementation is null");
    }
}

// A service whose lifetime belongs to its scene object, for the cases where the container must not
// own it.
class GreeterComponent : public Engine::Component, public IGreeter {
public:
    std::string Name() const override { return "component"; }
};

class ServiceHandlesTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        // The container is emptied while the engine still exists, so no slot is left referring to
        // a component of a scene that has gone.
        DiContainer::ResetForTests();
        EngineFixture::TearDown();
    }
};

TEST_F(ServiceHandlesTest, AnOwnedServiceIsSharedAndOutlivesItsSlot) {
    auto service = std::make_shared<Greeter>("owned");
    std::weak_ptr<Greeter> watch = service;
    // Moved, so the test keeps no ownership itself and the weak pointer shows exactly when the
    // container and the handle have let go.
    DiContainer::Register<IGreeter>(std::move(service));
    auto handle = DiContainer::Get<IGreeter>();
    EXPECT_TRUE(handle.Owns());
    // Replaces the slot's service, which leaves the handle as the last owner of the first one.
    DiContainer::Register<IGreeter>(std::make_shared<Greeter>("next"));
    ASSERT_FALSE(watch.expired()) << "the handle keeps the one it was given";
    EXPECT_EQ(handle->Name(), "owned");
    handle.Reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ServiceHandlesTest, AComponentServiceIsOnlyReferredToAndItsHandlesTurnEmptyWhenTheSceneFreesIt) {
    Engine::SceneObject* object = World().CreateObject("Greeter");
    // A raw component pointer is registered here, which is why the handle below reports that it
    // does not own the service.
    DiContainer::Register<IGreeter>(object->AddComponent<GreeterComponent>());
    auto handle = DiContainer::Get<IGreeter>();
    EXPECT_FALSE(handle.Owns());
    EXPECT_EQ(handle->Name(), "component");

    // Destroy only marks the object. It is freed when the frame ends, so the handle stays usable
    // until the next step.
    object->Destroy();
    EXPECT_TRUE(handle) << "freed only at the end of the frame";
    Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_TRUE(handle == nullptr);
    try {
        // Using an empty handle raises an error that can be caught, instead of following a null
        // pointer.
        handle->Name();
        FAIL() << "no error";
    } catch (const Engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Service is gone: its scene freed it");
    }
    // The slot counts as empty too, although Unregister has not been called.
    EXPECT_FALSE(DiContainer::IsRegistered<IGreeter>());
    EXPECT_THROW(DiContainer::Get<IGreeter>(), Engine::NullReferenceError);
}

// Written by the installers below in the order they run. It is global, so each test that reads it
// clears it first.
std::vector<std::string> g_steps;

class GreeterInstaller : public ServiceInstaller<Greeter, IGreeter> {
protected:
    std::shared_ptr<Greeter> GetService() override { return std::make_shared<Greeter>(); }
    void Setup(std::shared_ptr<Greeter>) override {
        // Records whether the slot is already filled when Setup runs, which is how the order
        // inside ServiceInstaller becomes visible.
        g_steps.push_back(DiContainer::IsRegistered<IGreeter>() ? "setup: registered" : "setup: not registered");
    }
};

class FailingInstaller : public Installer {
public:
    void InstallBindings() override { throw std::runtime_error("installer failed"); }
};

// Leaves a trace when it runs, so a missing entry shows that the sequence stopped earlier.
class CountingInstaller : public Installer {
public:
    void InstallBindings() override { g_steps.push_back("counted"); }
};

TEST_F(DiContainerTest, SetupRunsBeforeTheServiceIsRegistered) {
    g_steps.clear();
    GreeterInstaller().InstallBindings();
    // A service can therefore finish its preparation before others can get it, but its Setup
    // cannot find it through the container.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"setup: not registered"}));
    EXPECT_TRUE(DiContainer::IsRegistered<IGreeter>());
}

TEST_F(DiContainerTest, AFailingInstallerStopsTheSequenceAndKeepsEarlierSlots) {
    g_steps.clear();
    std::vector<std::unique_ptr<Installer>> installers;
    installers.push_back(std::make_unique<GreeterInstaller>());
    installers.push_back(std::make_unique<FailingInstaller>());
    installers.push_back(std::make_unique<CountingInstaller>());
    // The installers run in list order and the error reaches the caller unchanged. Nothing is
    // rolled back, so the service of the first installer stays registered.
    EXPECT_THROW(Installer::InstallBindings(installers), std::runtime_error);
    EXPECT_TRUE(DiContainer::IsRegistered<IGreeter>());
    EXPECT_EQ(g_steps, (std::vector<std::string>{"setup: not registered"}));  // the counting one never ran
}

}  // namespace
