/*
 * Builds scene objects from JSON templates and checks what arrives in their components. A test
 * writes its files with WriteResource(), loads them through the runtime's resources and
 * instantiates them into World(). The Linker component copies its fields in Load() and notes in
 * Awake() whether they were already there. For broken files, ErrorOf() turns the failure into text
 * that is compared with the expected file name and place.
 */
#include "engine/templates/ComponentTypes.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateFields.h"
#include "support/EngineFixture.h"

namespace {

class Linker : public Engine::Component {
public:
    Engine::SceneObject* target = nullptr;
    Linker* peer = nullptr;
    int count = 0;
    // Holds the template itself, not an object built from it.
    std::shared_ptr<Engine::Template> nested;
    bool awakeSawFields = false;

    // Runs for each Linker in a template, whichever fields the JSON gives. The one on "Body" has
    // just a target, so missing fields must be tolerated; `count` then becomes 0.
    void Load(const Engine::TemplateFields& fields) override {
        target = fields.Object("target");
        // The JSON names an object, and the Linker on that object is what is stored.
        peer = fields.ComponentRef<Linker>("peer");
        count = fields.Get<int>("count", 0);
        nested = fields.Resource<Engine::Template>("asset");
    }

protected:
    // Remembers whether Load() came first: with the fields still at their defaults this would give
    // false.
    void Awake() override { awakeSawFields = count != 0 || target != nullptr; }
};

// Has no behaviour of its own; the folder test searches for its type.
class Service : public Engine::Component {};

class TemplateTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The text is what "type" in a template refers to. It has to be registered before a
        // template using it is instantiated, or the result is the error that 'Nope' gets below.
        Engine::ComponentTypes::Register<Linker>("Linker");
        Engine::ComponentTypes::Register<Service>("Service");
    }

    // The error of instantiating the template at `path`.
    std::string ErrorOf(const std::string& path) {
        // Loading and instantiating share one try, so a case need not say which of them fails.
        // Just TemplateError is turned into text; another exception would escape and fail the
        // test.
        try {
            auto t = Runtime().GetResources().Load<Engine::Template>(path);
            // A file that does not exist gives a null pointer here, not an exception.
            if (!t) return "no template";
            World().Instantiate(*t);
        } catch (const Engine::TemplateError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(TemplateTest, ReferencesResolveInsideTheCopyAndFieldsAreReadBeforeAwake) {
    WriteResource("Shared/Asset.json", R"({ "name": "asset" })");
    WriteResource("T/Panel.json", R"({
      "name": "Panel",
      "components": [ { "type": "Linker", "target": { "ref": "Body/Button" }, "peer": { "ref": "Body" }, "count": 3,
                        "asset": { "resource": "Shared/Asset" } } ],
      "children": [ { "name": "Body", "components": [ { "type": "Linker", "target": { "ref": "" } } ],
                      "children": [ { "name": "Button" } ] } ]
    })");
    auto source = Runtime().GetResources().Load<Engine::Template>("T/Panel");
    ASSERT_NE(source, nullptr);
    auto* first = World().Instantiate(*source);
    // Two copies are needed: with one, a reference into the wrong copy could not be told from a
    // right one.
    auto* second = World().Instantiate(*source);

    auto* linker = second->GetComponent<Linker>();
    EXPECT_EQ(linker->target, second->Find("Body/Button"));  // the copy's own object, not the first copy's
    EXPECT_EQ(linker->peer, second->Find("Body")->GetComponent<Linker>());
    // The Linker on Body points back up to the root of its own copy.
    EXPECT_EQ(second->Find("Body")->GetComponent<Linker>()->target, second);
    EXPECT_EQ(linker->count, 3);
    EXPECT_TRUE(linker->awakeSawFields);
    ASSERT_NE(linker->nested, nullptr);
    EXPECT_EQ(linker->nested->Name(), "asset");
    EXPECT_NE(first, second);
}

TEST_F(TemplateTest, ANestedTemplateIsBuiltInPlace) {
    WriteResource("T/Leaf.json",
                  R"({ "name": "Leaf", "components": [ { "type": "Linker", "target": { "ref": "Inner" } } ],
                                      "children": [ { "name": "Inner" } ] })");
    // The "name" next to "template" replaces the root name "Leaf", so the object is found as
    // "Renamed".
    WriteResource("T/Outer.json",
                  R"({ "name": "Outer", "children": [ { "template": "T/Leaf", "name": "Renamed" } ] })");
    auto* outer = World().Instantiate(*Runtime().GetResources().Load<Engine::Template>("T/Outer"));
    auto* leaf = outer->Find("Renamed");
    ASSERT_NE(leaf, nullptr);
    // Leaf's path "Inner" is still resolved from Leaf's own root. Seen from Outer it would be
    // "Renamed/Inner".
    EXPECT_EQ(leaf->GetComponent<Linker>()->target, leaf->Find("Inner"));
}

TEST_F(TemplateTest, ErrorsNameTheFileAndThePlace) {
    WriteResource("Bad/UnknownType.json", R"({ "children": [ { "components": [ { "type": "Nope" } ] } ] })");
    WriteResource("Bad/BadRef.json",
                  R"({ "components": [ { "type": "Linker", "target": { "ref": "Missing/Child" } } ] })");
    // The text is 15 characters long, so column 16 in the expected message is the position just
    // past its end.
    WriteResource("Bad/Malformed.json", R"({ "name": "x", )");
    WriteResource("Bad/WrongType.json", R"({ "components": [ { "type": "Linker", "count": "three" } ] })");
    WriteResource("Bad/MissingNested.json", R"({ "children": [ { "template": "Nowhere/Thing" } ] })");
    // 1e400 is beyond the largest double, about 1.8e308, so parsing already fails and the message
    // has no field path.
    WriteResource("Bad/NumberBeyondJson.json", R"({ "components": [ { "type": "Linker", "count": 1e400 } ] })");
    // 18446744073709551615 is 2^64 - 1: it parses as an unsigned 64-bit number but does not fit
    // the int that Linker asks for.
    WriteResource("Bad/HugeCount.json", R"({ "components": [ { "type": "Linker", "count": 18446744073709551615 } ] })");
    WriteResource("Bad/Escape.json", R"({ "children": [ { "template": "../../outside" } ] })");
    // The nested template has an error of its own, so this also shows that the wrong name is
    // reported first.
    WriteResource("Bad/NestedName.json", R"({ "children": [ { "template": "Bad/HugeCount", "name": 3 } ] })");

    // `path` goes to ErrorOf(); `file` and `fragment` must both occur somewhere in the message,
    // whose other wording is left open. Numbers in a place count from 0.
    struct Case {
        const char* path;
        const char* file;
        const char* fragment;
    } cases[] = {
        {"Bad/UnknownType", "UnknownType.json", "/children/0/components/0: unknown component type 'Nope'"},
        {"Bad/BadRef", "BadRef.json", "/components/0/target: no object 'Missing/Child'"},
        {"Bad/Malformed", "Malformed.json", "line 1, column 16: not valid JSON"},
        {"Bad/WrongType", "WrongType.json", "/components/0/count: expected a whole number, not \"three\""},
        {"Bad/MissingNested", "MissingNested.json", "/children/0/template: no template 'Nowhere/Thing'"},
        {"Bad/NumberBeyondJson", "NumberBeyondJson.json", "number overflow parsing '1e400'"},
        {"Bad/HugeCount", "HugeCount.json", "/components/0/count: 18446744073709551615 is out of range"},
        {"Bad/Escape", "Escape.json", "/children/0/template: resource path leaves the resource folder"},
        {"Bad/NestedName", "NestedName.json", "/children/0/name: expected a text, not 3"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.path);
        EXPECT_NE(error.find(c.file), std::string::npos) << c.path << ": " << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
    EXPECT_EQ(World().RootCount(), 0);  // nothing half-built was left in the scene
}

TEST_F(TemplateTest, TemplatesHoldingAComponentTypeAreFoundInAFolder) {
    WriteResource("Services/A.json", R"({ "name": "A", "components": [ { "type": "Linker" } ] })");
    WriteResource("Services/B.json", R"({ "name": "B", "components": [ { "type": "Service" } ] })");
    // Both templates come back whatever they hold. The choice is made afterwards with RootHas(),
    // which needs no object in the scene.
    auto all = Runtime().GetResources().LoadAll<Engine::Template>("Services");
    ASSERT_EQ(all.size(), 2u);
    // Without the count the loop would also pass if no template had the component.
    int withService = 0;
    for (const auto& t : all)
        if (t->RootHas<Service>()) {
            ++withService;
            EXPECT_EQ(t->Name(), "B");
        }
    EXPECT_EQ(withService, 1);
}

TEST_F(TemplateTest, ResourcePathsCannotLeaveTheResourceFolder) {
    // Asked for directly, such a path is an ArgumentError; inside a template, as in Escape.json,
    // it arrives as a TemplateError with the place added.
    EXPECT_THROW(Runtime().GetResources().Load<Engine::Template>("../outside"), Engine::ArgumentError);
}

}  // namespace
