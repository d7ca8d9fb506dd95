/*
 * Turns JSON from a text, a file on disk or one part of a larger file into a shared Template, and
 * answers small questions about its root object. The three ways in end in Checked, so a root that
 * is not an object fails before a caller gets the template. The queries read the JSON directly and
 * create no objects.
 */
#include "engine/templates/Template.h"

namespace Engine {
namespace {

std::shared_ptr<Template> Checked(std::shared_ptr<Template> source) {
    source->Root().ExpectObject("a template's object");
    return source;
}

}  // namespace

std::shared_ptr<Template> Template::FromText(const std::string& text, std::string fileName) {
    DataFile file = DataFile::Parse(text, std::move(fileName));
    // Taken in a statement of its own: within one call the arguments may be evaluated in any
    // order, so the file could be moved away first.
    DataValue root = file.Root();
    return Checked(std::shared_ptr<Template>(new Template(std::move(file), std::move(root))));
}

std::shared_ptr<Template> Template::FromValue(DataFile file, const DataValue& root) {
    return Checked(std::shared_ptr<Template>(new Template(std::move(file), root)));
}

std::shared_ptr<Template> Template::LoadResource(Resources&, const std::string&, const std::filesystem::path& file) {
    DataFile document = DataFile::Load(file);
    DataValue root = document.Root();
    return Checked(std::shared_ptr<Template>(new Template(std::move(document), std::move(root))));
}

const std::string& Template::Name() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string unnamed = "Object";
    const auto& json = _root.Json();
    auto it = json.find("name");
    return it != json.end() && it->is_string() ? it->get_ref<const std::string&>() : unnamed;
}

bool Template::RootHasComponent(const std::string& typeName) const {
    const auto& json = _root.Json();
    auto components = json.find("components");
    if (components == json.end() || !components->is_array()) return false;
    for (const auto& c : *components)
        if (c.is_object() && c.value("type", std::string()) == typeName) return true;
    return false;
}

}  // namespace Engine
