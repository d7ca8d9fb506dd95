#pragma once
#include <any>
#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Quenby::ToolKit {

// What a type tells tooling about one of its public fields or properties: its name and the
// marker attributes on it (instances such as FromSceneAssetAttribute{}), in declaration order.
struct MemberDescription {
    std::string name;
    std::vector<std::any> attributes;
    // Properties only: attributes declared on the overridden property of a base.
    std::vector<std::any> inheritedAttributes;
};

// A type opts in to member lookups with
//   static std::vector<MemberDescription> DescribeFields();
template <typename T>
concept DescribesFields = requires {
    { T::DescribeFields() } -> std::same_as<std::vector<MemberDescription>>;
};

struct TypeExtensions {
    TypeExtensions() = delete;

    // A default instance for a value type (a copyable type with no virtual members); absent
    // for anything else.
    template <typename T>
    static std::optional<T> GetDefault() {
        if constexpr (std::is_default_constructible_v<T> && std::is_copy_constructible_v<T> &&
                      !std::is_polymorphic_v<T>)
            return T{};
        else return std::nullopt;
    }

    // The first described field that carries a TAttribute; absent when none does or the type
    // describes no fields.
    template <typename TAttribute, typename T>
    static std::optional<MemberDescription> GetFirstFieldWithAttribute() {
        if constexpr (DescribesFields<T>) {
            for (MemberDescription& field : T::DescribeFields())
                if (FirstOf<TAttribute>(field.attributes)) return std::move(field);
        }
        return std::nullopt;
    }

    // The first TAttribute on the property, its own before the inherited ones.
    template <typename TAttribute>
    static bool TryGetPropertyAttribute(const MemberDescription& property, TAttribute& result) {
        for (const auto* list : {&property.attributes, &property.inheritedAttributes}) {
            if (const TAttribute* found = FirstOf<TAttribute>(*list)) {
                result = *found;
                return true;
            }
        }
        result = TAttribute{};
        return false;
    }

private:
    template <typename TAttribute>
    static const TAttribute* FirstOf(const std::vector<std::any>& attributes) {
        for (const std::any& attribute : attributes)
            if (const auto* match = std::any_cast<TAttribute>(&attribute)) return match;
        return nullptr;
    }
};

}  // namespace Quenby::ToolKit
