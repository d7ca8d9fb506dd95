/*
 * Reads a group's settings from a template, keeping the current value of an absent field, and
 * decides whether an object may be used by walking from it up through its parents until a group
 * forbids it.
 */
#include "engine/ui/AlphaGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateFields.h"

namespace Engine {

void AlphaGroup::Load(const TemplateFields& fields) {
    SetAlpha(fields.Get<float>("alpha", _alpha));
    _interactable = fields.Get<bool>("interactable", _interactable);
    _blocksPointer = fields.Get<bool>("blocksPointer", _blocksPointer);
}

bool AlphaGroup::InteractionAllowed(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* group = o->GetComponent<AlphaGroup>(); group && !group->Interactable()) return false;
    return true;
}

}  // namespace Engine
