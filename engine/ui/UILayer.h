#pragma once
#include "engine/scene/Component.h"

namespace Engine {

// Puts the UI under its object in a draw layer: layers draw in ascending order above one
// another (the scene's UI is layer 0) and the pointer reaches the highest first. An ad
// card or a debug overlay uses a high order to stay above every window.
class UILayer : public Component {
public:
    int Order() const { return _order; }
    void SetOrder(int order) { _order = order; }
    void Load(const TemplateFields& fields) override;

private:
    int _order = 0;
};

}  // namespace Engine
