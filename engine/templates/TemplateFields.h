#pragma once
#include "engine/core/DataFile.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// The authored fields of one component in a template, with references resolved
// against the object tree being built. Every failure is a TemplateError naming the file
// and the place of the field. A field that is null counts as left out.
class TemplateFields {
public:
    TemplateFields(DataValue fields, SceneObject& templateRoot, Resources& resources)
        : _fields(std::move(fields)), _root(templateRoot), _resources(resources) {}

    bool Has(const char* key) const { return _fields.Has(key) && !_fields.Json().at(key).is_null(); }
    // The component's record, and one field of it (which must be there).
    const DataValue& Value() const { return _fields; }
    DataValue Field(const char* key) const {
        if (!Has(key)) Fail(key, "missing field");
        return _fields.Field(key);
    }
    Resources& GetResources() const { return _resources; }

    // The field's value (see DataValue::As), or `fallback` when the field is left out.
    template <typename T>
    T Get(const char* key, T fallback) const {
        return Has(key) ? _fields.Field(key).As<T>() : fallback;
    }
    template <typename T>
    T Require(const char* key) const {
        return Field(key).As<T>();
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
        const std::string path = ResourcePath(key);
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
    TemplateFields Nested(const DataValue& record) const {
        record.ExpectObject("a record");
        return TemplateFields(record, _root, _resources);
    }
    // Each record of the list under `key` (none when it is left out).
    std::vector<TemplateFields> Records(const char* key) const;

    [[noreturn]] void Fail(const char* key, const std::string& message) const { _fields.FailAt(key, message); }

private:
    SceneObject* Resolve(const DataValue& value) const;
    std::string ResourcePath(const char* key) const;

    DataValue _fields;
    SceneObject& _root;
    Resources& _resources;
};

}  // namespace Engine
