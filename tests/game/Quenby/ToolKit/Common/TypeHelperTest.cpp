/*
 * Tests looking up component types by name and listing the types that derive from a base. The
 * types are registered once for the whole suite, and the tests then query that shared registry. A
 * type's module is its namespace here, which decides where a search starts and how results are
 * grouped.
 */
#include "game/Quenby/ToolKit/Common/TypeHelper.h"
#include "game/Scripts/ToolKit/Helper/TypeHelper.h"

#include <gtest/gtest.h>

namespace TypeHelperSamples {
// Base, Derived and Leaf form one chain, with Leaf in another namespace, so a search by base has
// to cross modules.
struct Base : Engine::Component {};
struct Derived : Base {};
struct Unrelated : Engine::Component {};
}  // namespace TypeHelperSamples

namespace OtherSamples {
struct Leaf : TypeHelperSamples::Derived {};
}  // namespace OtherSamples

namespace Quenby::ToolKit {
namespace {

class TypeHelperTest : public ::testing::Test {
protected:
    // The order matters: Leaf is registered before Derived, yet is expected after it in the lists
    // below. The registered names use dots, and Leaf's doesn't name its own namespace, while the
    // lookups use the full C++ name with double colons.
    static void SetUpTestSuite() {
        using Engine::ComponentTypes::Register;
        Register<TypeHelperSamples::Base>("TypeHelperSamples.Base");
        Register<OtherSamples::Leaf>("TypeHelperSamples.Leaf");
        Register<TypeHelperSamples::Unrelated>("TypeHelperSamples.Unrelated");
        Register<TypeHelperSamples::Derived>("TypeHelperSamples.Derived");
    }
};

TEST_F(TypeHelperTest, FindsARegisteredTypeByItsFullName) {
    EXPECT_EQ(TypeHelper::FindType("TypeHelperSamples::Derived"), std::type_index(typeid(TypeHelperSamples::Derived)));
    EXPECT_EQ(TypeHelper::FindType("OtherSamples::Leaf"), std::type_index(typeid(OtherSamples::Leaf)));
    EXPECT_EQ(TypeHelper::FindType(""), std::nullopt);
    EXPECT_EQ(TypeHelper::FindType("TypeHelperSamples::Missing"), std::nullopt);
    EXPECT_EQ(TypeHelper::FindType("Derived"), std::nullopt) << "the name must be the full one";
    EXPECT_EQ(TypeHelper::ModuleOf(typeid(OtherSamples::Leaf)), "OtherSamples");
}

TEST_F(TypeHelperTest, AModuleIsSearchedFirstThenEveryModule) {
    EXPECT_EQ(TypeHelper::FindType("OtherSamples::Leaf", "OtherSamples"), std::type_index(typeid(OtherSamples::Leaf)));
    // The module is only a place to look first: Leaf isn't in this one and is still found by the
    // search through the others.
    EXPECT_EQ(TypeHelper::FindType("OtherSamples::Leaf", "TypeHelperSamples"),
              std::type_index(typeid(OtherSamples::Leaf)));
    EXPECT_EQ(TypeHelper::FindType("OtherSamples::Leaf", std::nullopt), std::type_index(typeid(OtherSamples::Leaf)));
    EXPECT_EQ(Scripts::ToolKit::Helper::TypeHelper::FindType("TypeHelperSamples::Base"),
              std::type_index(typeid(TypeHelperSamples::Base)));
}

TEST_F(TypeHelperTest, TypesOfABaseComeInModuleThenRegistrationOrder) {
    const std::vector<std::type_index> derivedFromBase = TypeHelper::FindTypesOfBase<TypeHelperSamples::Base>();
    // The base itself is part of the result. TypeHelperSamples comes before OtherSamples, so
    // modules aren't sorted by name, and a module's types stay together even when another module's
    // type was registered between them.
    EXPECT_EQ(derivedFromBase,
              (std::vector<std::type_index>{typeid(TypeHelperSamples::Base), typeid(TypeHelperSamples::Derived),
                                            typeid(OtherSamples::Leaf)}));
    EXPECT_EQ(TypeHelper::FindTypesOfBase<TypeHelperSamples::Derived>(),
              (std::vector<std::type_index>{typeid(TypeHelperSamples::Derived), typeid(OtherSamples::Leaf)}));
    EXPECT_TRUE(TypeHelper::FindTypesOfBase<TypeHelperSamples::Unrelated>().size() == 1);
}

}  // namespace
}  // namespace Quenby::ToolKit
