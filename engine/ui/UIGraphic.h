#pragma once
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/UITree.h"

namespace Engine {

class Painter;

// Something a UI object shows inside its rectangle: an image, a text, a video frame.
// The UI draws every graphic of a visible object in component order. A graphic that is
// a pointer target takes pointer presses over its rectangle, for its object and the
// objects above it in the tree.
class UIGraphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool PointerTarget() const { return _pointerTarget; }
    void SetPointerTarget(bool value) { _pointerTarget = value; }
    // A multiplier on the colour set by controls (a pressed button), apart from the authored colour.
    void SetStateTint(Color tint) { _stateTint = tint; }
    Color StateTint() const { return _stateTint; }

    virtual void Draw(Painter& painter, const UINode& node) = 0;

protected:
    explicit UIGraphic(bool pointerTarget) : _pointerTarget(pointerTarget) {}
    // "color", "pointerTarget"
    void LoadGraphic(const TemplateFields& fields);
    // The colour to draw with: authored colour, state tint and the groups' alpha.
    Color DrawColor(const UINode& node) const;

private:
    Color _color = Color::White();
    Color _stateTint = Color::White();
    bool _pointerTarget;
};

}  // namespace Engine
