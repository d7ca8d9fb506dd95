#pragma once
#include "engine/templates/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A scene file, "Scenes/<name>.json" under the resources: { "objects": [ <object>, ... ] },
// each object written as in a template.
namespace SceneFile {

// One template per root object, in file order. A missing or malformed file is a
// TemplateError naming the file.
std::vector<std::shared_ptr<Template>> ReadRoots(Resources& resources, const std::string& name);

}  // namespace SceneFile
}  // namespace Engine
