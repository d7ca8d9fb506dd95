#pragma once
#include "game/Quenby/ToolKit/Extensions/DataExtensions.h"

namespace Quenby::ToolKit {

// The JSON readings of DataExtensions as an object with no state, for callers that hold a
// serializer; the Get forms give the default on failure.
class ClassSerializer {
public:
    template <typename T>
    T GetClass(std::string_view json) const {
        T data{};
        DataExtensions::TryToDeserialized(json, data);
        return data;
    }
    template <typename T>
    std::optional<std::vector<T>> GetClassArray(std::string_view json) const {
        std::optional<std::vector<T>> data;
        DataExtensions::TryToDeserializedArray(json, data);
        return data;
    }
    template <typename T>
    bool TryGetClass(std::string_view json, T& data) const {
        return DataExtensions::TryToDeserialized(json, data);
    }
    template <typename T>
    bool TryGetClassArray(std::string_view json, std::optional<std::vector<T>>& data) const {
        return DataExtensions::TryToDeserializedArray(json, data);
    }
};

}  // namespace Quenby::ToolKit
