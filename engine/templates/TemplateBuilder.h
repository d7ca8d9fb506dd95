#pragma once
#include "engine/scene/SceneObject.h"
#include "engine/templates/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;

// Builds a detached object tree from a template: creates the objects and components,
// then reads every component's fields once the whole tree exists, so references may
// point anywhere in it. Nothing in the tree is active until it is placed in the world.
class TemplateBuilder {
public:
    TemplateBuilder(World& world, Resources& resources) : _world(world), _resources(resources) {}

    std::unique_ptr<SceneObject> Build(const Template& source);

private:
    struct PendingLoad {
        Component* component;
        DataValue fields;
        SceneObject* templateRoot;
    };

    std::unique_ptr<SceneObject> BuildNode(const DataValue& node, SceneObject* templateRoot, int depth);

    World& _world;
    Resources& _resources;
    std::vector<PendingLoad> _pending;
    std::vector<std::shared_ptr<Template>> _nested;  // kept alive while their fields are read
};

}  // namespace Engine
