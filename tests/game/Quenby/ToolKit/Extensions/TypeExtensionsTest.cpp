/*
 * Checks lookups over types: default values, the first described field that carries an attribute,
 * and attributes found on a property itself or inherited by it. Fields are known through a static
 * DescribeFields list that a type supplies, and attributes are matched by their C++ type.
 */
#include "game/Quenby/ToolKit/Extensions/TypeExtensions.h"
#include "game/Quenby/ToolKit/FromSceneAssetAttribute.h"

#include <gtest/gtest.h>

namespace Quenby::ToolKit {
namespace {

struct Tooltip {
    std::string text;
};

// The first field has no attribute, the second has the wanted one behind another, and the third
// has it too. A search must therefore pass count, look beyond Tooltip and stop at path.
struct Described {
    int count = 0;
    std::string path;
    std::string icon;
    static std::vector<MemberDescription> DescribeFields() {
        return {{"count", {}, {}},
                {"path", {Tooltip{"where"}, FromSceneAssetAttribute{}}, {}},
                {"icon", {FromSceneAssetAttribute{}}, {}}};
    }
};
struct Plain {
    int x = 3;
};
struct Polymorphic {
    virtual ~Polymorphic() = default;
};

TEST(TypeExtensionsTest, DefaultsExistOnlyForValueTypes) {
    EXPECT_EQ(TypeExtensions::GetDefault<int>(), 0);
    ASSERT_TRUE(TypeExtensions::GetDefault<Plain>());
    EXPECT_EQ(TypeExtensions::GetDefault<Plain>()->x, 3);
    // The type can be default-constructed, yet being polymorphic is enough to get an empty result.
    EXPECT_FALSE(TypeExtensions::GetDefault<Polymorphic>());
}

TEST(TypeExtensionsTest, TheFirstDescribedFieldWithAnAttribute) {
    const auto field = TypeExtensions::GetFirstFieldWithAttribute<FromSceneAssetAttribute, Described>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->name, "path");
    // Polymorphic serves here as an attribute that no field carries.
    EXPECT_FALSE((TypeExtensions::GetFirstFieldWithAttribute<Polymorphic, Described>()));
    EXPECT_FALSE((TypeExtensions::GetFirstFieldWithAttribute<FromSceneAssetAttribute, Plain>()))
        << "describes no fields";
}

TEST(TypeExtensionsTest, PropertyAttributesIncludeInheritedOnes) {
    // The second list holds the property's own attributes, the third the inherited ones; the own
    // one wins.
    const MemberDescription own{"Title", {Tooltip{"own"}}, {Tooltip{"base"}}};
    const MemberDescription inherited{"Title", {}, {Tooltip{"base"}}};
    Tooltip found;
    ASSERT_TRUE(TypeExtensions::TryGetPropertyAttribute(own, found));
    EXPECT_EQ(found.text, "own");
    ASSERT_TRUE(TypeExtensions::TryGetPropertyAttribute(inherited, found));
    EXPECT_EQ(found.text, "base");
    EXPECT_FALSE(TypeExtensions::TryGetPropertyAttribute(MemberDescription{"Bare", {}, {}}, found));
    // A failed lookup resets the output, which still held "base".
    EXPECT_EQ(found.text, "");
}

}  // namespace
}  // namespace Quenby::ToolKit
