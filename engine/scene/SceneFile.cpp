/*
 * Splits a scene file into one separate template per root object, after checking that the file
 * exists and holds an array of objects.
 */
#include "engine/scene/SceneFile.h"

#include <fmt/format.h>

namespace Engine::SceneFile {

std::vector<std::shared_ptr<Template>> ReadRoots(Resources& resources, const std::string& name) {
    const std::string path = "Scenes/" + name;
    std::shared_ptr<Template> scene = resources.Load<Template>(path);
    if (!scene) throw TemplateError(fmt::format("{}: no such scene", resources.FileOf(path, Template::Extension).string()));
    const auto& objects = scene->Root().find("objects");
    if (objects == scene->Root().end() || !objects->is_array())
        throw TemplateError(fmt::format("{}: /objects: a scene lists its root objects", scene->FileName()));
    std::vector<std::shared_ptr<Template>> roots;
    // Each element is written back to text and parsed as a template of its own. The label carries
    // the element's index, so an error in the third object points at "/objects/2".
    for (size_t i = 0; i < objects->size(); ++i)
        roots.push_back(Template::FromText((*objects)[i].dump(), fmt::format("{} (/objects/{})", scene->FileName(), i)));
    return roots;
}

}  // namespace Engine::SceneFile
