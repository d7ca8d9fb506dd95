#pragma once
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

namespace Engine {

// The authored fields of one component in a template, with references resolved
// against the object tree being built. Every failure is a TemplateError naming the file
// and the place of the field.
class TemplateFields {
public:
    TemplateFields(const nlohmann::json& fields, std::string fileName, std::string place, SceneObject& templateRoot,
                   Resources& resources)
        : _fields(fields), _fileName(std::move(fileName)), _place(std::move(place)), _root(templateRoot),
          _resources(resources) {}

    bool Has(const char* key) const { return _fields.contains(key) && !_fields.at(key).is_null(); }
    const nlohmann::json& Json() const { return _fields; }
    Resources& GetResources() const { return _resources; }

    // The field's value, or `fallback` when the field is absent.
    template <typename T>
    T Get(const char* key, T fallback) const {
        if (!Has(key)) return fallback;
        const nlohmann::json& value = _fields.at(key);
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            // A whole number that T holds; the library would wrap or cut any other.
            const bool whole = value.is_number_integer();
            const bool fits = value.is_number_unsigned()
                                  ? value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<T>::max())
                                  : whole && value.get<long long>() >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                                        value.get<long long>() <= static_cast<long long>(std::numeric_limits<T>::max());
            if (!whole) Fail(key, fmt::format("wrong type: expected a whole number, not {}", value.dump()));
            if (!fits) Fail(key, fmt::format("{} is out of range", value.dump()));
            return value.get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number()) Fail(key, fmt::format("wrong type: expected a number, not {}", value.dump()));
            const double number = value.get<double>();
            if (!std::isfinite(number) || std::abs(number) > static_cast<double>(std::numeric_limits<T>::max()))
                Fail(key, fmt::format("{} is out of range", value.dump()));
            return static_cast<T>(number);
        } else {
            try {
                return value.get<T>();
            } catch (const nlohmann::json::exception& e) {
                Fail(key, fmt::format("wrong type: {}", e.what()));
            }
        }
    }
    template <typename T>
    T Require(const char* key) const {
        if (!Has(key)) Fail(key, "missing field");
        return Get<T>(key, T{});
    }

    // { "ref": "path/from/template/root" }; null when the field is absent.
    SceneObject* Object(const char* key) const;
    std::vector<SceneObject*> Objects(const char* key) const;

    // A component on a referenced object; the object must have one.
    template <typename C>
    C* ComponentRef(const char* key) const {
        SceneObject* object = Object(key);
        if (!object) return nullptr;
        C* component = object->GetComponent<C>();
        if (!component) Fail(key, fmt::format("object '{}' has no {} component", object->Name(), TypeName(typeid(C))));
        return component;
    }

    // { "resource": "Folder/Name" }; null when absent, an error when the file is missing.
    template <typename R>
    std::shared_ptr<R> Resource(const char* key) const {
        if (!Has(key)) return nullptr;
        const auto& value = _fields.at(key);
        if (!value.is_object() || !value.contains("resource") || !value.at("resource").is_string())
            Fail(key, "expected { \"resource\": \"path\" }");
        const std::string path = value.at("resource").get<std::string>();
        std::shared_ptr<R> resource;
        try {
            resource = _resources.Load<R>(path);
        } catch (const Error& e) {
            Fail(key, fmt::format("resource '{}': {}", path, e.what()));
        }
        if (!resource) Fail(key, fmt::format("no resource '{}'", path));
        return resource;
    }

    // The fields of a record inside one of these (an object in a field or in a list) that
    // is not a component of its own; its failures name the record's place.
    TemplateFields Nested(const nlohmann::json& record, const std::string& place) const {
        return TemplateFields(record, _fileName, _place + "/" + place, _root, _resources);
    }

    [[noreturn]] void Fail(const char* key, const std::string& message) const;

private:
    SceneObject* Resolve(const nlohmann::json& value, const std::string& place) const;

    const nlohmann::json& _fields;
    std::string _fileName;
    std::string _place;
    SceneObject& _root;
    Resources& _resources;
};

}  // namespace Engine
