#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenby::ToolKit {

// JSON text of records that nlohmann-json can convert (to_json / from_json, or the
// NLOHMANN_DEFINE_TYPE macros), and splitting of separated lists.
struct DataExtensions {
    DataExtensions() = delete;

    // Indented by two blanks.
    template <typename T>
    static std::string ToJson(const T& obj) {
        return nlohmann::json(obj).dump(2);
    }

    // Every failure (bad text, wrong shape) gives false and the default.
    template <typename T>
    static bool TryToDeserialized(std::string_view json, T& data) {
        try {
            data = nlohmann::json::parse(json).get<T>();
            return true;
        } catch (const std::exception&) {
            data = T{};
            return false;
        }
    }

    // A JSON null reads as an empty array; any failure gives false and an absent array.
    template <typename T>
    static bool TryToDeserializedArray(std::string_view json, std::optional<std::vector<T>>& arrayData) {
        try {
            const nlohmann::json parsed = nlohmann::json::parse(json);
            arrayData = parsed.is_null() ? std::vector<T>{} : parsed.get<std::vector<T>>();
            return true;
        } catch (const std::exception&) {
            arrayData.reset();
            return false;
        }
    }

    // Absent for an absent text; each part read as ConvertToInt reads it (blanks and a plus
    // sign allowed); a part that is not an integer is an ArgumentError.
    static std::optional<std::vector<int>> ToIntList(const std::optional<std::string>& source,
                                                     std::string_view separator);
    static std::optional<std::vector<std::string>> ToStringList(const std::optional<std::string>& source,
                                                                std::string_view separator);
};

}  // namespace Quenby::ToolKit
