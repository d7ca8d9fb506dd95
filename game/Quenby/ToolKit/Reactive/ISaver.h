#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Quenby::ToolKit {

// A key-value store of values of any type that converts to and from JSON. Implementations
// provide the untyped operations.
class ISaver {
public:
    virtual ~ISaver() = default;

    template <typename TData>
    void Serialize(const TData& data, const std::string& key) {
        SerializeJson(nlohmann::json(data), key);
    }
    // The value under `key`, or `defaultValue` when there is none or it does not read as TData.
    template <typename TData>
    TData Deserialize(const std::string& key, TData defaultValue) {
        std::optional<nlohmann::json> stored = DeserializeJson(key);
        if (!stored) return defaultValue;
        try {
            return stored->get<TData>();
        } catch (const nlohmann::json::exception&) {
            return defaultValue;
        }
    }
    template <typename TData>
    bool Has(const std::string& key) {
        return HasKey(key);
    }
    template <typename TData>
    void Clear(const std::string& key) {
        ClearKey(key);
    }
    virtual void ClearAll() = 0;
    // Makes the stored values durable.
    virtual void Save() = 0;

protected:
    virtual void SerializeJson(const nlohmann::json& data, const std::string& key) = 0;
    virtual std::optional<nlohmann::json> DeserializeJson(const std::string& key) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void ClearKey(const std::string& key) = 0;
};

}  // namespace Quenby::ToolKit
