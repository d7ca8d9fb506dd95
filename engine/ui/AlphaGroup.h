#pragma once
#include "engine/scene/Component.h"

namespace Engine {

// Fades a UI object and everything under it: the alpha multiplies the alpha of every
// graphic in the subtree. A group that is not interactable turns off the buttons and
// sliders under it; one that does not block the pointer lets it through to what is below.
class AlphaGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool value) { _blocksPointer = value; }

    // Whether every alpha group on the object and above it is interactable.
    static bool InteractionAllowed(const SceneObject& object);

    void Load(const TemplateFields& fields) override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksPointer = true;
};

}  // namespace Engine
