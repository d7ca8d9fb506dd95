/*
 * Turns the references in a component's fields into pointers to objects of the tree being built.
 * Object and Objects take a missing or null field as no reference and return null or an empty
 * list; otherwise Resolve finds the object or throws, so callers never get null for a reference
 * that was written.
 */
#include "engine/templates/TemplateFields.h"

namespace Engine {

void TemplateFields::Fail(const char* key, const std::string& message) const {
    throw TemplateError(fmt::format("{}: {}/{}: {}", _fileName, _place, key, message));
}

SceneObject* TemplateFields::Resolve(const nlohmann::json& value, const std::string& place) const {
    if (!value.is_object() || !value.contains("ref") || !value.at("ref").is_string())
        throw TemplateError(fmt::format("{}: {}: expected {{ \"ref\": \"path\" }}", _fileName, place));
    const std::string path = value.at("ref").get<std::string>();
    SceneObject* found = path.empty() || path == "." ? &_root : _root.Find(path);
    if (!found) throw TemplateError(fmt::format("{}: {}: no object '{}' in the template", _fileName, place, path));
    return found;
}

SceneObject* TemplateFields::Object(const char* key) const {
    if (!Has(key)) return nullptr;
    return Resolve(_fields.at(key), _place + "/" + key);
}

std::vector<SceneObject*> TemplateFields::Objects(const char* key) const {
    std::vector<SceneObject*> objects;
    if (!Has(key)) return objects;
    const auto& value = _fields.at(key);
    if (!value.is_array()) Fail(key, "expected a list of references");
    // A null entry inside the list is an error, unlike a null field. The index goes into the
    // place, so the third entry fails as key/2.
    for (size_t i = 0; i < value.size(); ++i)
        objects.push_back(Resolve(value[i], fmt::format("{}/{}/{}", _place, key, i)));
    return objects;
}

}  // namespace Engine
