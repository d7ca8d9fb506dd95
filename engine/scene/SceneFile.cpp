/*
 * Turns a scene file into one template per root object, ready for World::LoadScene to build.
 */
#include "engine/scene/SceneFile.h"

#include <fmt/format.h>

namespace Engine::SceneFile {

std::vector<std::shared_ptr<Template>> ReadRoots(Resources& resources, const std::string& name) {
    const std::string path = "Scenes/" + name;
    std::shared_ptr<Template> scene = resources.Load<Template>(path);
    if (!scene)
        throw TemplateError(fmt::format("{}: no such scene", resources.FileOf(path, Template::Extension).string()));
    const DataValue& root = scene->Root();
    // The loop below needs an array, so a missing "objects" or one of another type is refused
    // here; an empty array passes and gives no roots.
    if (!root.Has("objects") || !root.Json().at("objects").is_array())
        root.FailAt("objects", "a scene lists its root objects");
    const DataValue objects = root.Field("objects");
    std::vector<std::shared_ptr<Template>> roots;
    for (std::size_t i = 0; i < objects.Size(); ++i) roots.push_back(Template::FromValue(scene->File(), objects[i]));
    return roots;
}

}  // namespace Engine::SceneFile
