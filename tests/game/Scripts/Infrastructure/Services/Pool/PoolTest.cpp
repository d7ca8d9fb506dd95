/*
 * Exercises the object pools through the service container. The fixture runs the installers in
 * dependency order on one root object, and the tests then create pools, take objects out, despawn
 * them and compare the free count, the parent objects and the warnings in the log. A pool is found
 * by the template instance it was made for, so the tests pass the one shared template wherever
 * they mean the same pool. An object that is handed out leaves the pool's scene object, and a
 * despawn puts it back there inactive.
 */
#include "game/Scripts/Infrastructure/Services/ServiceHandle.h"
#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ComponentTypes.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/AssetsInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/InstantiatorInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/PoolInstaller.h"
#include "game/Scripts/Infrastructure/Initialization/Installers/PoolInstantiatorInstaller.h"
#include "support/GameFixture.h"

namespace {

using namespace Scripts::Infrastructure;
using Services::DiContainer;
using Services::Pool::IPoolInstantiatorService;
using Services::Pool::IPoolService;
using Services::Pool::Pool;
using Services::Pool::PoolConfig;
using Services::Pool::PoolService;
using Services::Pool::RespawnableBehaviour;

// Counts its OnDespawn calls, so a test can tell that one despawn runs the hook exactly once.
class Bullet : public RespawnableBehaviour {
public:
    int despawns = 0;

protected:
    void OnDespawn() override { ++despawns; }
};

// Belongs neither to the template nor to the registered component types, so asking a pool of
// bullets for it has to fail in the cast.
class Shell : public RespawnableBehaviour {};

class PoolTest : public TestSupport::GameFixture {
protected:
    // _bullet is parsed by its member initialiser before this body runs, so parsing can meet the
    // name TestBullet before Register has been called.
    PoolTest() {
        Engine::ComponentTypes::Register<Bullet>("TestBullet");
        Initialization::Installers::InstantiatorInstaller().InstallBindings();
        // The root must exist before the next two installers, which take it as the parent for
        // their service objects.
        _root = World().CreateObject("Infrastructure");
        Initialization::Installers::AssetsInstaller(_root).InstallBindings();
        // Has to follow the assets installer: without a registered assets service this call throws
        // a NullReferenceError.
        Initialization::Installers::PoolInstaller(_root).InstallBindings();
        Initialization::Installers::PoolInstantiatorInstaller().InstallBindings();
        _pools = DiContainer::Get<IPoolService>();
    }

    // Each call parses a new template. Its text is the same, but as a key it differs from _bullet,
    // which the misuse test relies on.
    static std::shared_ptr<const Engine::Template> BulletTemplate() {
        return Engine::Template::FromText(R"({ "name": "Bullet", "components": [ { "type": "TestBullet" } ] })",
                                          "Bullet.json");
    }
    // Looks the pool up by path, its name being the template's name followed by " Pool". Gives
    // null while no such pool exists, for example after DestroyPool.
    Engine::SceneObject* PoolObject() { return _root->Find("PoolService/Bullet Pool"); }

    Engine::SceneObject* _root = nullptr;
    Scripts::Infrastructure::Services::ServiceHandle<IPoolService> _pools;
    std::shared_ptr<const Engine::Template> _bullet = BulletTemplate();
};

TEST_F(PoolTest, TheServiceIsACloneOfItsTemplateUnderTheRoot) {
    ASSERT_NE(_root->Find("PoolService"), nullptr);
    EXPECT_EQ(_root->Find("PoolService")->GetComponent<PoolService>(), _pools.Get());
    EXPECT_NE(_root->Find("AssetsService"), nullptr);
}

TEST_F(PoolTest, AnEmptyPoolWarnsOnceGrowsByOneAndKeepsEveryObject) {
    Pool* pool = _pools->CreatePool(PoolConfig(_bullet, 2));
    EXPECT_EQ(pool->FreeCount(), 2);
    // These two calls use up the pool of 2 without a warning. The third finds it empty, adds one
    // object and logs the single warning.
    auto* a = _pools->Get<Bullet>(_bullet);
    auto* b = _pools->Get<Bullet>(_bullet);
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 0);
    auto* c = _pools->Get<Bullet>(_bullet);
    EXPECT_EQ(Log().Count("There are too few Bullet objects in the pool"), 1);
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 1);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_TRUE(c->Object().ActiveInHierarchy());

    for (auto* bullet : {a, b, c}) bullet->Despawn();
    // Two objects from the start plus the one added: growth is permanent, and the extra object
    // returns to the pool like the others.
    EXPECT_EQ(pool->FreeCount(), 3);
    EXPECT_EQ(PoolObject()->ChildCount(), 3);
    for (auto* bullet : {a, b, c}) {
        EXPECT_FALSE(bullet->Object().ActiveSelf());
        EXPECT_EQ(bullet->Object().Parent(), PoolObject());
        EXPECT_EQ(bullet->despawns, 1);
    }
}

TEST_F(PoolTest, TheObjectDespawnedLastIsHandedOutNext) {
    _pools->CreatePool(PoolConfig(_bullet, 3));
    auto* a = _pools->Get<Bullet>(_bullet);
    auto* b = _pools->Get<Bullet>(_bullet);
    // The free objects form a stack. After a and then b come back, b lies on top and a below it,
    // with the third, unused object at the bottom.
    a->Despawn();
    b->Despawn();
    EXPECT_EQ(_pools->Get<Bullet>(_bullet), b);
    EXPECT_EQ(_pools->Get<Bullet>(_bullet), a);
}

TEST_F(PoolTest, AHandedOutObjectIsActiveAtTheRootAndComesBackAtLocalZero) {
    _pools->CreatePool(PoolConfig(_bullet, 1));
    auto* bullet = _pools->Get<Bullet>(_bullet);
    // A null parent means the object sits at the top level of the scene and no longer under the
    // pool.
    EXPECT_EQ(bullet->Object().Parent(), nullptr);
    EXPECT_EQ(bullet->GetTransform().Position(), Engine::Vec3{});
    bullet->GetTransform().SetPosition({4, 5, 6});
    bullet->Despawn();
    // The despawn moves the object back under the pool and clears its local position, so the (4,
    // 5, 6) set above does not leak into the next use.
    EXPECT_EQ(bullet->GetTransform().LocalPosition(), Engine::Vec3{});
}

TEST_F(PoolTest, ATemplateWithoutAPoolWarnsOnceAndGetsAPoolOfTen) {
    _pools->Get<Bullet>(_bullet);
    EXPECT_EQ(Log().Count("Bullet pool not exists"), 1);
    ASSERT_NE(PoolObject(), nullptr);
    // Together with the first call this takes ten objects, the full size of the pool made on
    // demand. The eleventh below makes it grow, which is the second warning.
    for (int i = 0; i < 9; ++i) _pools->Get<Bullet>(_bullet);
    EXPECT_EQ(Log().Count("Bullet pool not exists"), 1);
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 1) << "ten objects without growing";
    _pools->Get<Bullet>(_bullet);
    EXPECT_EQ(Log().CountLevel(Engine::LogLevel::Warning), 2);
}

TEST_F(PoolTest, ASecondDespawnDoesNotPutAnObjectOnTheStackTwice) {
    Pool* pool = _pools->CreatePool(PoolConfig(_bullet, 1));
    auto* bullet = _pools->Get<Bullet>(_bullet);
    bullet->Despawn();
    // Were the object put back twice, the count would be 2 and two later callers would share one
    // bullet.
    bullet->Despawn();
    EXPECT_EQ(pool->FreeCount(), 1);
    EXPECT_EQ(_pools->Get<Bullet>(_bullet), bullet);
    // The single free object went out in the line above, so this call has to grow the pool and
    // yields a different one.
    EXPECT_NE(_pools->Get<Bullet>(_bullet), bullet);
}

TEST_F(PoolTest, MisuseFailsWithTheMapsErrorsAndTheCastError) {
    _pools->CreatePool(PoolConfig(_bullet, 1));
    EXPECT_THROW(_pools->CreatePool(PoolConfig(_bullet, 1)), Engine::ArgumentError);
    // The duplicate key must be refused before a scene object is left behind, so the service still
    // has one child.
    EXPECT_EQ(_root->Find("PoolService")->ChildCount(), 1) << "the failed call made no pool";
    EXPECT_THROW(_pools->DestroyPool(BulletTemplate()), Engine::KeyNotFoundError) << "pools are keyed by template";
    EXPECT_THROW(_pools->Get<Shell>(_bullet), Engine::InvalidCastError);
}

TEST_F(PoolTest, DestroyingAPoolFreesItsObjectsButNotThoseOutOfIt) {
    _pools->CreatePool(PoolConfig(_bullet, 2));
    auto* out = _pools->Get<Bullet>(_bullet);
    // A weak reference can be asked whether the object still lives, without touching a pointer
    // that might dangle.
    auto outRef = out->Object().Weak();
    _pools->DestroyPool(_bullet);
    Step();
    EXPECT_EQ(PoolObject(), nullptr);
    ASSERT_TRUE(outRef.Alive());
    out->Despawn();  // its pool is gone: the object only deactivates
    EXPECT_FALSE(out->Object().ActiveSelf());
    EXPECT_EQ(out->Object().Parent(), nullptr);

    // The entry for the template went with the pool, so this call meets an unknown template and
    // builds a default pool, logging the message for the first time.
    _pools->Get<Bullet>(_bullet);
    EXPECT_EQ(Log().Count("Bullet pool not exists"), 1) << "a destroyed pool is forgotten";
}

TEST_F(PoolTest, ThePoolInstantiatorPlacesWhatThePoolHandsOut) {
    auto instantiator = DiContainer::Get<IPoolInstantiatorService>();
    // Four objects match the four Instantiate calls below, so no growth is involved.
    _pools->CreatePool(PoolConfig(_bullet, 4));
    Engine::SceneObject* parent = World().CreateObject("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});

    auto* underParent = instantiator->Instantiate<Bullet>(_bullet, parent);
    EXPECT_EQ(underParent->Object().Parent(), parent);
    // The parent stands at (10, 0, 0). A local position of zero means the object lands on the
    // parent and does not keep its former world position.
    EXPECT_EQ(underParent->GetTransform().LocalPosition(), Engine::Vec3{});
    EXPECT_TRUE(underParent->Object().ActiveInHierarchy());

    const Engine::Quat turn = Engine::QuatFromEulerDegrees(0, 90, 0);
    auto* placed = instantiator->Instantiate<Bullet>(_bullet, parent, Engine::Vec3{1, 2, 3}, turn);
    // With a parent, the given position and rotation are local to it; in the call without a parent
    // further down, the point is a world position.
    EXPECT_EQ(placed->GetTransform().LocalPosition(), (Engine::Vec3{1, 2, 3}));
    EXPECT_EQ(placed->GetTransform().LocalRotation(), turn);

    auto* atPoint = instantiator->Instantiate<Bullet>(_bullet, Engine::Vec3{7, 8, 9});
    EXPECT_EQ(atPoint->Object().Parent(), nullptr);
    EXPECT_EQ(atPoint->GetTransform().Position(), (Engine::Vec3{7, 8, 9}));

    auto* atRoot = instantiator->Instantiate<Bullet>(_bullet);
    EXPECT_EQ(atRoot->GetTransform().Position(), Engine::Vec3{});
}

TEST_F(PoolTest, ThePoolInstallerNeedsTheAssetsServiceFirst) {
    // The fixture has already registered the service, so it is removed here to reproduce a wrong
    // installer order.
    DiContainer::Unregister<Services::AssetsManager::IAssetsService>();
    EXPECT_THROW(Initialization::Installers::PoolInstaller(_root).InstallBindings(), Engine::NullReferenceError);
}

}  // namespace
