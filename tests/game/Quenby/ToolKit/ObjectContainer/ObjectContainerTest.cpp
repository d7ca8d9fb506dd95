/*
 * Checks a container that holds one value per type, with the helpers built on it and an id
 * generator. The values live in static per-type caches keyed by the container's instance id, and a
 * static table keyed by the same id records how to remove them. Removal tables come from a shared
 * pool and go back to it. Because this state outlives a test, pool and table sizes are compared
 * with counts taken beforehand instead of fixed numbers.
 */
#include "game/Quenby/ToolKit/Common/IDGenerator.h"
#include "game/Quenby/ToolKit/ObjectContainer/ObjectContainerExtensions.h"
#include "game/Quenby/ToolKit/ObjectContainer/ZContainer.h"
#include "support/ToolKitFixture.h"

#include <limits>
#include <memory>
#include <string>

using namespace Quenby::ToolKit;
using Ext = ObjectContainerExtensions;

namespace {

struct IShape {
    virtual ~IShape() = default;
    virtual int Sides() const = 0;
};
struct Square : IShape {
    int Sides() const override { return 4; }
};
// Empty tag types: they exist to make two keyed int entries differ in type.
struct KeyA {};
struct KeyB {};

class ZContainerTest : public QuenbyTests::ToolKitFixture {
protected:
    // Gives 0 both for a container without a removal table and for one whose table is empty.
    static std::size_t RemovalCount(const ZContainer& container) {
        auto& all = ZContainer::StaticRemovals();
        auto it = all.find(container.InstanceID());
        return it == all.end() ? 0 : it->second->size();
    }
};

}  // namespace

TEST_F(ZContainerTest, AddingTheSameTypeAgainReplacesTheValueUnderItsRemovalId) {
    ZContainer container;
    // Add gives back the container's address, so calls can be chained.
    EXPECT_EQ(container.Add<int>(5), &container);
    container.Add<int>(7);
    EXPECT_EQ(container.Get<int>(), 7);
    EXPECT_EQ(RemovalCount(container), 1u) << "the second Add took no new removal id";
    EXPECT_TRUE(container.Remove<int>());
    EXPECT_FALSE(container.Has<int>());
    EXPECT_FALSE(container.Remove<int>());
    EXPECT_EQ(RemovalCount(container), 0u);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ZContainerTest, ContainersKeepValuesOfOneTypeApart) {
    ZContainer first, second;
    // Ids grow in the order of construction, which keeps the entries of two live containers apart
    // in the shared caches.
    EXPECT_GT(second.InstanceID(), first.InstanceID());
    first.Add<std::string>("one");
    second.Add<std::string>("two");
    // Disposing one container must erase the entries under its own id and leave those of the
    // other.
    first.Dispose();
    EXPECT_EQ(second.Get<std::string>(), "two");
    EXPECT_EQ(ZContainer::Cache<std::string>::Instance().Dictionary.count(first.InstanceID()), 0u);
}

TEST_F(ZContainerTest, DestroyingAContainerDropsItsValues) {
    auto value = std::make_shared<int>(3);
    std::int64_t id;
    {
        ZContainer container;
        // The id is copied out because the container is gone when the static table is checked.
        id = container.InstanceID();
        container.Add<std::shared_ptr<int>>(value);
        // One owner is the local variable and one the stored copy. Falling back to 1 after the
        // block shows that the static cache let its copy go.
        EXPECT_EQ(value.use_count(), 2);
    }
    EXPECT_EQ(value.use_count(), 1);
    EXPECT_FALSE(ZContainer::StaticRemovals().contains(id));
}

TEST_F(ZContainerTest, ContainerThatNeverHeldAValueTouchesNoTable) {
    // Both sizes are read first because earlier tests may have left spare tables behind.
    const auto sparesBefore = ZContainer::Pool<ZContainer::RemovalTable>::Stack().size();
    const auto tablesBefore = ZContainer::StaticRemovals().size();
    {
        ZContainer container;
        EXPECT_FALSE(container.Has<double>());
        container.Dispose();
    }
    EXPECT_EQ(ZContainer::Pool<ZContainer::RemovalTable>::Stack().size(), sparesBefore);
    EXPECT_EQ(ZContainer::StaticRemovals().size(), tablesBefore);
}

TEST_F(ZContainerTest, RemovalTablesAreRecycled) {
    {
        // When this container dies its table goes to the pool, so at least one spare exists for
        // the container below, whatever ran before.
        ZContainer warm;
        warm.Add<int>(1);
    }
    const auto spares = ZContainer::Pool<ZContainer::RemovalTable>::Stack().size();
    ASSERT_GT(spares, 0u);
    ZContainer container;
    container.Add<int>(1);
    // The first Add took a spare table from the pool instead of making a new one.
    EXPECT_EQ(ZContainer::Pool<ZContainer::RemovalTable>::Stack().size(), spares - 1);
}

TEST_F(ZContainerTest, GetOfAnAbsentTypeLogsItsShortNameAndGivesTheDefault) {
    ZContainer container;
    // A missing type is an error in the log, not an exception: the caller gets 0 for an int and
    // null for a pointer.
    EXPECT_EQ(container.Get<int>(), 0);
    EXPECT_EQ(container.Get<Square*>(), nullptr);
    EXPECT_EQ(Log().Count("cannot find value of type: int, to Get"), 1);
    EXPECT_EQ(Log().Count("cannot find value of type: Square*, to Get"), 1);
}

TEST_F(ZContainerTest, ValueIsFoundOnlyUnderTheTypeNamedAtTheCall) {
    ZContainer container;
    auto square = std::make_shared<Square>();
    // The template argument is the key, not the type of the object behind the pointer. A Square
    // stored as a pointer to IShape is therefore absent under a pointer to Square.
    container.Add<std::shared_ptr<IShape>>(square);
    EXPECT_TRUE(container.Has<std::shared_ptr<IShape>>());
    EXPECT_FALSE(container.Has<std::shared_ptr<Square>>());
    EXPECT_EQ(container.Get<std::shared_ptr<IShape>>()->Sides(), 4);
}

TEST_F(ZContainerTest, DisposedContainerOnlyLogs) {
    ZContainer container;
    container.Add<int>(1);
    container.Dispose();
    // The second Dispose does nothing and logs nothing: the list below has four entries, one for
    // each later call, in call order.
    container.Dispose();
    EXPECT_FALSE(container.Has<int>());
    EXPECT_EQ(container.Get<int>(), 0);
    // Here Add gives null and not the container, so the result cannot be chained on.
    EXPECT_EQ(container.Add<int>(2), nullptr);
    EXPECT_FALSE(container.Remove<int>());
    EXPECT_EQ(Log().Texts(),
              (std::vector<std::string>{
                  "cannot call Has on disposed ZContainer", "cannot call Get on disposed ZContainer",
                  "cannot call Add on disposed ZContainer", "cannot call Remove on disposed ZContainer"}));
}

TEST_F(ZContainerTest, RemoveAndGet) {
    ZContainer container;
    EXPECT_EQ(Ext::RemoveAndGet<std::string>(container), "");
    // This message spells the type in full, as libstdc++ names std::string, unlike the short name
    // that Get logs. The expected text is tied to that library.
    EXPECT_EQ(Log().Count("cannot remove value of type std::__cxx11::basic_string<char, std::char_traits<char>, "
                          "std::allocator<char> > because is doesnt exist"),
              1);
    container.Add<std::string>("kept");
    EXPECT_EQ(Ext::RemoveAndGet<std::string>(container), "kept");
    EXPECT_FALSE(container.Has<std::string>());
}

TEST_F(ZContainerTest, TryGetAndTryAdd) {
    ZContainer container;
    int value = 9;
    // A miss overwrites the 9 with the type's default.
    EXPECT_FALSE(Ext::TryGet(container, value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(Ext::TryAdd<int>(container, 4));
    // Unlike Add, TryAdd keeps a value already there, so the 4 survives.
    EXPECT_FALSE(Ext::TryAdd<int>(container, 5));
    EXPECT_TRUE(Ext::TryGet(container, value));
    EXPECT_EQ(value, 4);
}

TEST_F(ZContainerTest, GetOrCreateGivesTheStoredObjectItself) {
    ZContainer container;
    // The call gives a reference into the container. Were it a copy, the pushed numbers would be
    // lost and the stored vector would stay empty.
    Ext::GetOrCreate<std::vector<int>>(container).push_back(1);
    Ext::GetOrCreate<std::vector<int>>(container).push_back(2);
    EXPECT_EQ(container.Get<std::vector<int>>(), (std::vector<int>{1, 2}));
}

TEST_F(ZContainerTest, KeyValuesOfOneValueTypeCoexistUnderDifferentKeys) {
    ZContainer container;
    // Two plain Add<int> calls would replace each other; the key type makes each pair a separate
    // entry.
    Ext::AddKeyValue<KeyA, int>(container, 1);
    Ext::AddKeyValue<KeyB, int>(container, 2);
    int value = 0;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_TRUE((Ext::TryGetKeyValue<KeyA, int>(container, value)));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE((Ext::ContainsKeyValue<KeyB, int>(container)));
    Ext::RemoveKeyValue<KeyB, int>(container);
    EXPECT_FALSE((Ext::ContainsKeyValue<KeyB, int>(container)));
    EXPECT_FALSE((Ext::TryGetKeyValue<KeyB, int>(container, value)));
    // The miss cleared the 1 left by the earlier lookup.
    EXPECT_EQ(value, 0);
}

TEST_F(ZContainerTest, DictionaryHelpers) {
    ZContainer container;
    using Map = std::unordered_map<std::string, int>;
    // The map is an ordinary container value stored under its own type, and a removal or a lookup
    // must not create it.
    EXPECT_FALSE((Ext::DictionaryRemove<std::string, int>(container, "a")));
    EXPECT_FALSE(container.Has<Map>()) << "removing creates no map";
    EXPECT_FALSE((Ext::DictionaryContainsKey<std::string, int>(container, "a")));
    Ext::DictionaryAdd<std::string, int>(container, "a", 1);
    // Adding a key again overwrites its value, so the lookup below gives 2.
    Ext::DictionaryAdd<std::string, int>(container, "a", 2);
    int value = 0;
    EXPECT_TRUE((Ext::DictionaryTryGetValue<std::string, int>(container, "a", value)));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE((Ext::DictionaryTryGetValue<std::string, int>(container, "b", value)));
    EXPECT_TRUE((Ext::DictionaryRemove<std::string, int>(container, "a")));
    EXPECT_FALSE((Ext::DictionaryContainsKey<std::string, int>(container, "a")));
    // A missing map or key is a normal answer here and logs no error.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ZContainerTest, IdGeneratorCountsFromItsStartUpToTheLimit) {
    // The start value itself is never given out: the first id is one above it.
    IDGenerator generator(10);
    EXPECT_EQ(generator.Generate(), 11);
    EXPECT_EQ(generator.Generate(), 12);
    EXPECT_EQ(IDGenerator().Generate(), 1);

    const int max = std::numeric_limits<int>::max();
    IDGenerator nearLimit(max - 1);
    EXPECT_EQ(nearLimit.Generate(), max);
    // The limit counts as reached once the largest int has been given out, before any call fails.
    EXPECT_TRUE(nearLimit.IsOutOfLimit());
    // Past the limit a call logs and gives max - 1 instead of overflowing. The repeated value
    // shows that it is no fresh id.
    EXPECT_EQ(nearLimit.Generate(), max - 1);
    EXPECT_EQ(nearLimit.Generate(), max - 1);
    EXPECT_EQ(Log().Count("you reach id generating limit"), 2);
}
