/*
 * Turns a template's JSON into a tree of scene objects in two passes. BuildNode walks the nodes
 * recursively, creating objects and components and following references to other templates, and
 * queues each component's record in _pending. Build then runs the queued loads in the order of
 * creation, when every object a reference may name exists. A failure in either pass leaves by
 * exception, and the unfinished tree is destroyed with it.
 */
#include "engine/templates/TemplateBuilder.h"

#include "engine/templates/ComponentTypes.h"
#include "engine/templates/TemplateFields.h"

#include <fmt/format.h>

namespace Engine {
namespace {

// Depth counts children and nested templates alike. The root is at 0, so 32 passes and 33 fails,
// which also ends a template that includes itself.
constexpr int MaxNesting = 32;

Vec3 ReadVec3(const DataValue& value) {
    if (!value.Json().is_array() || value.Size() != 3) value.Fail("expected [x, y, z]");
    const auto xyz = value.As<std::vector<float>>();
    return {xyz[0], xyz[1], xyz[2]};
}

}  // namespace

std::unique_ptr<SceneObject> TemplateBuilder::Build(const Template& source) {
    // A build that threw leaves entries behind whose components died with its tree.
    _pending.clear();
    auto root = BuildNode(source.Root(), nullptr, 0);
    for (const auto& load : _pending) {
        TemplateFields fields(load.fields, *load.templateRoot, _resources);
        try {
            load.component->Load(fields);
        } catch (const TemplateError&) {
            // Already names the file and the place, so it passes unchanged; other exceptions get
            // the place of the component's record below.
            throw;
        } catch (const std::exception& e) {
            load.fields.Fail(e.what());
        }
    }
    _pending.clear();
    return root;
}

std::unique_ptr<SceneObject> TemplateBuilder::BuildNode(const DataValue& node, SceneObject* templateRoot, int depth) {
    if (depth > MaxNesting) node.Fail("templates nested too deep");
    if (!node.IsObject()) node.Fail("an object is a JSON object");

    if (const auto ref = node.Find("template")) {
        if (!ref->Json().is_string()) ref->Fail("expected a resource path");
        const std::string path = ref->As<std::string>();
        std::shared_ptr<Template> nested;
        try {
            nested = _resources.Load<Template>(path);
        } catch (const TemplateError&) {
            throw;
        } catch (const Error& e) {  // a path that leaves the resource folder, say
            ref->Fail(e.what());
        }
        if (!nested) ref->Fail(fmt::format("no template '{}'", path));
        // The queued records point into this template's file, and the local pointer is gone before
        // Build reads them.
        _nested.push_back(nested);
        // A null root makes the nested template's top object the root for its own references, so
        // its paths do not depend on where it is used.
        auto object = BuildNode(nested->Root(), nullptr, depth + 1);
        // The referring node can override the name and the active flag; its other keys are not
        // read here.
        if (const auto name = node.Find("name")) object->SetName(name->As<std::string>());
        if (const auto active = node.Find("active")) object->SetActive(active->As<bool>());
        return object;
    }

    std::string name = "Object";
    if (const auto n = node.Find("name")) name = n->As<std::string>();
    auto object = std::make_unique<SceneObject>(_world, name);
    SceneObject* root = templateRoot ? templateRoot : object.get();

    if (const auto active = node.Find("active")) object->SetActive(active->As<bool>());
    if (const auto p = node.Find("position")) object->GetTransform().SetLocalPosition(ReadVec3(*p));
    if (const auto s = node.Find("scale")) object->GetTransform().SetLocalScale(ReadVec3(*s));
    if (const auto r = node.Find("rotation"))
        object->GetTransform().SetLocalRotation(QuatFromEulerDegrees(ReadVec3(*r)));

    if (const auto components = node.Find("components")) {
        for (std::size_t i = 0; i < components->Size(); ++i) {
            const DataValue c = (*components)[i];
            if (!c.IsObject() || !c.Has("type") || !c.Json().at("type").is_string())
                c.Fail("a component needs a \"type\"");
            const std::string type = c.Require<std::string>("type");
            auto component = ComponentTypes::Create(type);
            if (!component) c.Fail(fmt::format("unknown component type '{}'", type));
            Component* raw = object->AddComponent(std::move(component));
            // The object owns the component; the queue keeps a plain pointer, good while the tree
            // lives.
            _pending.push_back({raw, c, root});
        }
    }

    if (const auto children = node.Find("children")) {
        for (std::size_t i = 0; i < children->Size(); ++i)
            object->AdoptChild(BuildNode((*children)[i], root, depth + 1));
    }
    return object;
}

}  // namespace Engine
