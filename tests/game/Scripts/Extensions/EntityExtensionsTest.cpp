/*
 * Checks the helpers that switch a scene object on and off, test it for a component and pick the
 * nearest object from a list. Each test builds its objects in the fixture's world and compares the
 * helper's result with the object's own state or position.
 */
#include "game/Scripts/Extensions/EntityExtensions.h"
#include "game/Scripts/Extensions/IEnumerableExtensions.h"
#include "support/EngineFixture.h"

#include "engine/scene/World.h"

namespace Scripts::Extensions {
namespace {

struct Marker : Engine::Component {};

class EntityExtensionsTest : public TestSupport::EngineFixture {};

TEST_F(EntityExtensionsTest, EnableDisableAndComponentChecks) {
    Engine::SceneObject* object = World().CreateObject("thing");
    EntityExtensions::Disable(*object);
    EXPECT_FALSE(object->ActiveSelf());
    EntityExtensions::Enable(*object);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_FALSE(EntityExtensions::HasComponent<Marker>(*object));
    object->AddComponent<Marker>();
    EXPECT_TRUE(EntityExtensions::HasComponent<Marker>(*object));
}

TEST_F(EntityExtensionsTest, NearestSourceByScenePosition) {
    auto place = [this](const char* name, float x, float y, float z) {
        Engine::SceneObject* object = World().CreateObject(name);
        object->GetTransform().SetPosition({x, y, z});
        return object;
    };
    Engine::SceneObject* target = place("target", 0, 0, 0);
    Engine::SceneObject* parent = place("parent", 10, 0, 0);
    Engine::SceneObject* nested = World().CreateObject("nested", parent);
    // The parent stands at x = 10, so the nested object is at world x = 0.5, closer than "near" at
    // about 1.41 and "far" at 5. Its local position alone would put it 9.5 away, and "near" would
    // win.
    nested->GetTransform().SetLocalPosition({-9.5f, 0, 0});
    const std::vector<Engine::SceneObject*> sources{place("far", 3, 4, 0), parent, nested, place("near", 0, 1, 1)};
    EXPECT_EQ(IEnumerableExtensions::GetNearestTo(sources, target), nested) << "world positions, not local ones";
    // An empty list throws instead of giving a null result.
    EXPECT_THROW(IEnumerableExtensions::GetNearestTo(std::vector<Engine::SceneObject*>{}, target),
                 Engine::InvalidOperationError);
}

}  // namespace
}  // namespace Scripts::Extensions
