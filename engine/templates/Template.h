#pragma once
#include "engine/core/DataFile.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// A template or scene file that cannot be used: a data-file fault, whose message names
// the file and the place inside it ("resources/UI/Root.json: /children/2/components/0:
// unknown component type 'Foo'").
using TemplateError = DataError;

// An object tree authored as JSON under the resources:
//   { "name": "Root", "active": true, "position": [0, 0, 0],
//     "components": [ { "type": "Button", "label": { "ref": "Label" }, "sprite": { "resource": "UI/Play" } } ],
//     "children": [ { ... }, { "template": "UI/LoadingScreen" } ] }
// A child may be another template by resource path. References to objects are paths
// of names relative to the template's root ("" is the root itself).
class Template {
public:
    static constexpr const char* Extension = ".json";
    static std::shared_ptr<Template> LoadResource(Resources& resources, const std::string& path,
                                                  const std::filesystem::path& file);
    // For tests and tools: a template from text.
    static std::shared_ptr<Template> FromText(const std::string& text, std::string fileName);
    // A template that is one object of a larger file (a scene's root object).
    static std::shared_ptr<Template> FromValue(DataFile file, const DataValue& root);

    const std::string& FileName() const { return _file.Name(); }
    const DataFile& File() const { return _file; }
    const DataValue& Root() const { return _root; }
    const std::string& Name() const;

    // Whether the root object lists a component of that registered type.
    bool RootHasComponent(const std::string& typeName) const;
    template <typename T>
    bool RootHas() const;

private:
    Template(DataFile file, DataValue root) : _file(std::move(file)), _root(std::move(root)) {}
    DataFile _file;  // keeps what _root refers to
    DataValue _root;
};

}  // namespace Engine

#include "engine/templates/ComponentTypes.h"

template <typename T>
bool Engine::Template::RootHas() const {
    return RootHasComponent(ComponentTypes::NameOf<T>());
}
