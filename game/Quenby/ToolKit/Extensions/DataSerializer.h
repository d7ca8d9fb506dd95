#pragma once
#include "engine/core/Base64.h"
#include "game/Quenby/ToolKit/Extensions/TypeExtensions.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <type_traits>

namespace Quenby::ToolKit {

// A type opts in to binary serialisation by specialising this to true_type (it also needs
// nlohmann-json's to_json / from_json):
//   template <> struct Quenby::ToolKit::MarkedSerializable<MyRecord> : std::true_type {};
template <typename T>
struct MarkedSerializable : std::false_type {};

// Objects as text: Base64 of their CBOR encoding.
struct DataSerializer {
    DataSerializer() = delete;

    // Empty text for a type that is not marked serializable.
    template <typename T>
    static std::string Serialize(const T& obj) {
        if constexpr (!MarkedSerializable<T>::value) {
            return {};
        } else {
            const std::vector<std::uint8_t> bytes = nlohmann::json::to_cbor(nlohmann::json(obj));
            return Engine::Base64::Encode(bytes);
        }
    }

    // The default for an empty text; bad Base64, bad CBOR or a wrong shape throw.
    template <typename T>
    static T Deserialize(std::string_view text) {
        if (text.empty()) return TypeExtensions::GetDefault<T>().value_or(T{});
        return nlohmann::json::from_cbor(Engine::Base64::Decode(text)).template get<T>();
    }
};

}  // namespace Quenby::ToolKit
