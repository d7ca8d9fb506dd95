/*
 * Builds an object tree in two passes over the JSON. BuildNode goes down depth first, creates
 * objects and components, and queues a PendingLoad for each component; Build then runs the queued
 * loads in order. The queue holds raw pointers into the new tree and into the templates' JSON, so
 * both must stay in place until the second pass ends. A failure in either pass throws and the
 * partly built tree is freed with its owner.
 */
#include "engine/templates/TemplateBuilder.h"

#include "engine/templates/ComponentTypes.h"
#include "engine/templates/TemplateFields.h"

#include <fmt/format.h>

namespace Engine {
namespace {

// Ends the recursion when a template names itself, directly or through others. Plain children
// count as well, since both kinds of step add one to the depth: the root is at 0 and a node at 33
// is refused.
constexpr int MaxNesting = 32;

Vec3 ReadVec3(const nlohmann::json& value, const std::string& fileName, const std::string& place) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() || !value[2].is_number())
        throw TemplateError(fmt::format("{}: {}: expected [x, y, z]", fileName, place));
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

}  // namespace

std::unique_ptr<SceneObject> TemplateBuilder::Build(const Template& source) {
    // A Build that threw leaves its entries behind, and their component pointers died with that
    // tree.
    _pending.clear();
    auto root = BuildNode(source.Root(), source.FileName(), "", nullptr, 0);
    for (const auto& load : _pending) {
        // References are resolved from the root of the template the component was written in, not
        // from the top of the finished tree, so a nested template's paths hold wherever it is
        // placed.
        TemplateFields fields(*load.fields, load.fileName, load.place, *load.templateRoot, _resources);
        try {
            load.component->Load(fields);
        } catch (const TemplateError&) {
            // The message already has its file and place; the handler below would put them in
            // front a second time.
            throw;
        } catch (const std::exception& e) {
            throw TemplateError(fmt::format("{}: {}: {}", load.fileName, load.place, e.what()));
        }
    }
    _pending.clear();
    return root;
}

// `place` is the JSON path for messages, empty at the root of a file. A null `templateRoot` means
// that this node is itself the root from which references start. The caller owns the result, and
// the queued loads keep plain pointers into it.
std::unique_ptr<SceneObject> TemplateBuilder::BuildNode(const nlohmann::json& node, const std::string& fileName,
                                                        const std::string& place, SceneObject* templateRoot, int depth) {
    // Only for messages about the node itself. Longer paths are built from `place`, so a child of
    // the root reads /children/2 and not //children/2.
    const std::string where = place.empty() ? "/" : place;
    if (depth > MaxNesting) throw TemplateError(fmt::format("{}: {}: templates nested too deep", fileName, where));
    if (!node.is_object()) throw TemplateError(fmt::format("{}: {}: an object is a JSON object", fileName, where));

    if (auto ref = node.find("template"); ref != node.end()) {
        if (!ref->is_string()) throw TemplateError(fmt::format("{}: {}/template: expected a resource path", fileName, place));
        std::shared_ptr<Template> nested;
        try {
            nested = _resources.Load<Template>(ref->get<std::string>());
        } catch (const TemplateError&) {
            // A failure inside the nested file keeps that file's own name and place; other errors
            // get the place of this node.
            throw;
        } catch (const Error& e) {  // a path that leaves the resource folder, say
            throw TemplateError(fmt::format("{}: {}/template: {}", fileName, place, e.what()));
        }
        if (!nested)
            throw TemplateError(fmt::format("{}: {}/template: no template '{}'", fileName, place, ref->get<std::string>()));
        _nested.push_back(nested);
        // The empty place and null root start afresh because paths and references now belong to
        // the nested file. The depth carries on, or a cycle of templates would never reach the
        // limit.
        auto object = BuildNode(nested->Root(), nested->FileName(), "", nullptr, depth + 1);
        // Applied after the nested build, so the name and active flag given here win over those of
        // the nested root.
        if (auto name = node.find("name"); name != node.end() && name->is_string()) object->SetName(name->get<std::string>());
        if (auto active = node.find("active"); active != node.end() && active->is_boolean())
            object->SetActive(active->get<bool>());
        return object;
    }

    std::string name = "Object";
    if (auto n = node.find("name"); n != node.end()) {
        if (!n->is_string()) throw TemplateError(fmt::format("{}: {}/name: expected text", fileName, place));
        name = n->get<std::string>();
    }
    auto object = std::make_unique<SceneObject>(_world, name);
    // The address stays the same when the unique_ptr is moved out on return, so children and
    // queued loads can keep it.
    SceneObject* root = templateRoot ? templateRoot : object.get();

    if (auto active = node.find("active"); active != node.end()) {
        if (!active->is_boolean()) throw TemplateError(fmt::format("{}: {}/active: expected true or false", fileName, place));
        object->SetActive(active->get<bool>());
    }
    if (auto p = node.find("position"); p != node.end())
        object->GetTransform().SetLocalPosition(ReadVec3(*p, fileName, place + "/position"));
    if (auto s = node.find("scale"); s != node.end())
        object->GetTransform().SetLocalScale(ReadVec3(*s, fileName, place + "/scale"));
    if (auto r = node.find("rotation"); r != node.end()) {
        Vec3 e = ReadVec3(*r, fileName, place + "/rotation");
        object->GetTransform().SetLocalRotation(QuatFromEulerDegrees(e));
    }

    if (auto components = node.find("components"); components != node.end()) {
        if (!components->is_array())
            throw TemplateError(fmt::format("{}: {}/components: expected a list", fileName, place));
        for (size_t i = 0; i < components->size(); ++i) {
            const auto& c = (*components)[i];
            const std::string cplace = fmt::format("{}/components/{}", place, i);
            if (!c.is_object() || !c.contains("type") || !c.at("type").is_string())
                throw TemplateError(fmt::format("{}: {}: a component needs a \"type\"", fileName, cplace));
            const std::string type = c.at("type").get<std::string>();
            auto component = ComponentTypes::Create(type);
            if (!component) throw TemplateError(fmt::format("{}: {}: unknown component type '{}'", fileName, cplace, type));
            Component* raw = object->AddComponent(std::move(component));
            // &c points at the element inside the template's JSON, not at a copy. Queuing here,
            // before the children are built, means a parent's components load before those of its
            // children.
            _pending.push_back({raw, &c, fileName, cplace, root});
        }
    }

    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) throw TemplateError(fmt::format("{}: {}/children: expected a list", fileName, place));
        for (size_t i = 0; i < children->size(); ++i) {
            // Passes `root` rather than `object`, so that references at any depth still start from
            // the template's root.
            auto child = BuildNode((*children)[i], fileName, fmt::format("{}/children/{}", place, i), root, depth + 1);
            object->AdoptChild(std::move(child));
        }
    }
    return object;
}

}  // namespace Engine
