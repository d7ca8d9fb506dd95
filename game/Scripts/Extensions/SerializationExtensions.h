#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Scripts::Extensions {

// The engine's own JSON (compact), for records with nlohmann-json conversions.
struct SerializationExtensions {
    SerializationExtensions() = delete;

    template <typename T>
    static std::string ToJson(const T& obj) {
        return nlohmann::json(obj).dump();
    }
    // Bad text or a wrong shape throws nlohmann-json's error.
    template <typename T>
    static T ToDeserialized(std::string_view json) {
        return nlohmann::json::parse(json).get<T>();
    }
};

}  // namespace Scripts::Extensions
