/*
 * Tests how scene objects behave in their world: activation through the hierarchy, hook order,
 * sibling order, reparenting, deferred destruction and scene loading. Recorder components append
 * tagged hook names to the vector behind g_hooks, which SetUp points at the running test's own
 * list. Tests that depend on frames call Step to run them, then compare hooks, update counts or
 * weak handles with what should have happened.
 */
#include "engine/core/Errors.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/templates/ComponentTypes.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

// The Recorder hooks dereference this without a check, so a Recorder may only come to life after
// SceneObjectTest::SetUp has set it.
std::vector<std::string>* g_hooks = nullptr;

class Recorder : public Engine::Component {
public:
    // The default tag allows a Recorder to be added without arguments.
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    std::string tag;
    int updates = 0;

protected:
    void Awake() override { g_hooks->push_back(tag + ".Awake"); }
    void OnEnable() override { g_hooks->push_back(tag + ".OnEnable"); }
    void OnDisable() override { g_hooks->push_back(tag + ".OnDisable"); }
    // Counted rather than listed, so that running frames does not add entries to the hook list
    // that tests compare.
    void Update() override { ++updates; }
    void OnDestroy() override { g_hooks->push_back(tag + ".OnDestroy"); }
};

class SceneObjectTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hooks = &hooks;
    }
    // Clears the list after adding, so the Awake and OnEnable of a component added to an active
    // object stay out of later comparisons.
    Recorder* AddRecorder(Engine::SceneObject* object, std::string tag) {
        auto* r = object->AddComponent<Recorder>(std::move(tag));
        hooks.clear();
        return r;
    }
    std::vector<std::string> hooks;
};

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsEveryAncestor) {
    auto* root = World().CreateObject("root");
    auto* middle = World().CreateObject("middle", root);
    auto* leaf = World().CreateObject("leaf", middle);
    EXPECT_TRUE(leaf->ActiveInHierarchy());

    // Only the root's own flag changes. The leaf keeps ActiveSelf true, yet is inactive in the
    // hierarchy because an ancestor is off.
    root->SetActive(false);
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_FALSE(leaf->ActiveInHierarchy());

    // With its own flag off, the leaf stays inactive when the root comes back, while middle
    // becomes active again.
    leaf->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(middle->ActiveInHierarchy());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
}

TEST_F(SceneObjectTest, HooksRunOnActivationChangesAndAwakeOnlyOnce) {
    auto* object = World().CreateObject("o");
    // Switched off before the component is added, so that Awake has to wait for the first
    // activation.
    object->SetActive(false);
    hooks.clear();
    auto* r = object->AddComponent<Recorder>();
    EXPECT_TRUE(hooks.empty());  // inactive: nothing yet

    object->SetActive(true);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(hooks, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));

    // Two frames give two updates while active. After the object is switched off, two more frames
    // leave the count at 2.
    Step(2);
    EXPECT_EQ(r->updates, 2);
    object->SetActive(false);
    Step(2);
    EXPECT_EQ(r->updates, 2);
}

TEST_F(SceneObjectTest, SiblingOrderCanBeChanged) {
    auto* parent = World().CreateObject("p");
    auto* a = World().CreateObject("a", parent);
    auto* b = World().CreateObject("b", parent);
    auto* c = World().CreateObject("c", parent);
    // Turns the order a, b, c into b, c, a.
    a->SetAsLastSibling();
    EXPECT_EQ(parent->Child(0), b);
    EXPECT_EQ(parent->Child(2), a);
    // The order is now c, b, a, which puts b at index 1.
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->Child(0), c);
    EXPECT_EQ(b->SiblingIndex(), 1);
    // Three siblings make 2 the highest index, so 99 ends up there.
    a->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(a->SiblingIndex(), 2);
}

TEST_F(SceneObjectTest, ReparentingMovesOwnershipAndKeepsWorldPosition) {
    auto* a = World().CreateObject("a");
    a->GetTransform().SetLocalPosition({10, 0, 0});
    auto* b = World().CreateObject("b");
    b->GetTransform().SetLocalPosition({3, 4, 0});
    // The world position stays put, so the local one is worked out again: (3, 4, 0) less the
    // parent's (10, 0, 0) is (-7, 4, 0).
    b->SetParent(a);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(b->GetTransform().Position(), (Engine::Vec3{3, 4, 0}));
    EXPECT_EQ(b->GetTransform().LocalPosition(), (Engine::Vec3{-7, 4, 0}));
    EXPECT_EQ(World().RootCount(), 1);
    EXPECT_EQ(a->Find("b"), b);
    // b is already a child of a, so this would close a cycle in the hierarchy.
    EXPECT_THROW(a->SetParent(b), Engine::InvalidOperationError);
}

TEST_F(SceneObjectTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* parent = World().CreateObject("p");
    auto* child = World().CreateObject("c", parent);
    AddRecorder(child, "child");
    // Weak handles can still be asked after the objects are gone, whereas the raw pointers must
    // not be used after Step.
    auto weakParent = parent->Weak();
    auto weakChild = child->Weak();

    parent->Destroy();
    EXPECT_TRUE(weakParent.Alive());  // still usable this frame
    EXPECT_EQ(child->Name(), "c");
    Step();
    EXPECT_FALSE(weakParent.Alive());
    EXPECT_FALSE(weakChild.Alive());
    EXPECT_EQ(weakChild.Get(), nullptr);
    // Destroy was called on the parent alone, but the child goes with it, and it is disabled
    // before it is destroyed.
    EXPECT_EQ(hooks, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(World().RootCount(), 0);
}

TEST_F(SceneObjectTest, FindFirstSearchesActiveObjectsDepthFirst) {
    auto* a = World().CreateObject("a");
    auto* hidden = World().CreateObject("hidden", a);
    auto* hiddenRecorder = AddRecorder(hidden, "hidden");
    hidden->SetActive(false);
    auto* b = World().CreateObject("b");
    auto* visible = AddRecorder(b, "visible");
    // Depth first, hidden comes before b because it lies under a. The default search passes over
    // it as inactive, and the argument true lets it be found.
    EXPECT_EQ(World().FindFirst<Recorder>(), visible);
    EXPECT_EQ(World().FindFirst<Recorder>(true), hiddenRecorder);
}

TEST_F(SceneObjectTest, ObjectsKeptAcrossLoadsSurviveASceneLoad) {
    // The scene names its component by a string, so the type has to be registered before LoadScene
    // can build it.
    Engine::ComponentTypes::Register<Recorder>("Recorder");
    WriteResource("Scenes/Next.json",
                  R"({ "objects": [ { "name": "fresh", "components": [ { "type": "Recorder" } ] } ] })");
    auto* kept = World().CreateObject("kept");
    auto* keptChild = World().CreateObject("keptChild", kept);
    World().KeepAcrossLoads(kept);
    auto weakGone = World().CreateObject("gone")->Weak();

    // The checks follow without a Step, so the old objects must be gone and the new ones in place
    // when LoadScene returns.
    World().LoadScene("Next");
    EXPECT_FALSE(weakGone.Alive());
    // Comparing pointers shows that the very same object survived, not a copy with the same name.
    EXPECT_EQ(World().FindRoot("kept"), kept);
    EXPECT_EQ(kept->Find("keptChild"), keptChild);
    ASSERT_NE(World().FindRoot("fresh"), nullptr);
    EXPECT_NE(World().FindRoot("fresh")->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(World().SceneName(), "Next");
}

TEST_F(SceneObjectTest, ABadSceneLeavesTheCurrentSceneInPlace) {
    WriteResource("Scenes/Broken.json",
                  R"({ "objects": [ { "name": "x", "components": [ { "type": "NoSuchType" } ] } ] })");
    auto weak = World().CreateObject("current")->Weak();
    EXPECT_THROW(World().LoadScene("Broken"), Engine::Error);
    EXPECT_THROW(World().LoadScene("Missing"), Engine::Error);
    // Destruction waits for the end of a frame, so a failed load that had wrongly marked the
    // current objects would only show after this step.
    Step();
    EXPECT_TRUE(weak.Alive());
}

}  // namespace
