/*
 * Turns JSON text into a Template that holds the parsed tree and the file name used in error
 * messages. LoadResource reads the whole file and hands it to FromText, which checks only that the
 * root is an object. The shape of the nodes below it is checked later, as TemplateBuilder walks
 * them.
 */
#include "engine/templates/Template.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace Engine {

std::shared_ptr<Template> Template::FromText(const std::string& text, std::string fileName) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw TemplateError(fmt::format("{}: malformed JSON at byte {}: {}", fileName, e.byte, e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond what JSON numbers hold (1e400): the message names it.
        throw TemplateError(fmt::format("{}: malformed JSON: {}", fileName, e.what()));
    }
    if (!root.is_object()) throw TemplateError(fmt::format("{}: /: a template is a JSON object", fileName));
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Template>(new Template(std::move(root), std::move(fileName)));
}

std::shared_ptr<Template> Template::LoadResource(Resources&, const std::string&, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TemplateError(fmt::format("{}: cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    return FromText(text.str(), file.string());
}

const std::string& Template::Name() const {
    // Static, so that the reference returned for a root without a text name outlives the call.
    static const std::string unnamed = "Object";
    auto it = _root.find("name");
    return it != _root.end() && it->is_string() ? it->get_ref<const std::string&>() : unnamed;
}

bool Template::RootHasComponent(const std::string& typeName) const {
    auto components = _root.find("components");
    if (components == _root.end() || !components->is_array()) return false;
    // Looks at the root's own list only; a component on a child does not count.
    for (const auto& c : *components)
        if (c.is_object() && c.value("type", std::string()) == typeName) return true;
    return false;
}

}  // namespace Engine
