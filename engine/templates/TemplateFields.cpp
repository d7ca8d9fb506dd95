/*
 * Reads the kinds of component field that need more than a plain value: object references,
 * resource paths and lists of nested records. Object and Objects check the field and pass each
 * reference to Resolve, which searches from the template's root. Absent or null fields give null
 * or an empty list, while a malformed or unresolved reference fails with its place in the file.
 */
#include "engine/templates/TemplateFields.h"

namespace Engine {

SceneObject* TemplateFields::Resolve(const DataValue& value) const {
    if (!value.IsObject() || !value.Has("ref") || !value.Json().at("ref").is_string())
        value.Fail("expected { \"ref\": \"path\" }");
    const std::string path = value.Require<std::string>("ref");
    // Both "" and "." mean the root itself; other paths are searched for below it.
    SceneObject* found = path.empty() || path == "." ? &_root : _root.Find(path);
    if (!found) value.Fail(fmt::format("no object '{}' in the template", path));
    return found;
}

std::string TemplateFields::ResourcePath(const char* key) const {
    const DataValue value = Field(key);
    if (!value.IsObject() || !value.Has("resource") || !value.Json().at("resource").is_string())
        Fail(key, "expected { \"resource\": \"path\" }");
    return value.Require<std::string>("resource");
}

SceneObject* TemplateFields::Object(const char* key) const {
    if (!Has(key)) return nullptr;
    return Resolve(Field(key));
}

std::vector<SceneObject*> TemplateFields::Objects(const char* key) const {
    std::vector<SceneObject*> objects;
    if (!Has(key)) return objects;
    const DataValue list = Field(key);
    if (!list.Json().is_array()) Fail(key, "expected a list of references");
    // One bad reference fails the whole list, so a result has as many objects as the list, in the
    // same order.
    for (std::size_t i = 0; i < list.Size(); ++i) objects.push_back(Resolve(list[i]));
    return objects;
}

std::vector<TemplateFields> TemplateFields::Records(const char* key) const {
    std::vector<TemplateFields> records;
    if (!Has(key)) return records;
    const DataValue list = Field(key);
    // Nested hands on the same root, so references inside a record resolve as the component's own
    // do.
    for (std::size_t i = 0; i < list.Size(); ++i) records.push_back(Nested(list[i]));
    return records;
}

}  // namespace Engine
