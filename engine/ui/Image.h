#pragma once
#include "engine/ui/UIGraphic.h"

#include <memory>

namespace Engine {

class Sprite;

// A filled rectangle, optionally with round corners, or a sprite tinted by the colour.
// Template fields: "color", "sprite" { "resource": ... }, "cornerRadius" (design pixels),
// "preserveAspect", "pointerTarget" (default true).
class Image : public UIGraphic {
public:
    Image() : UIGraphic(true) {}

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

    void Draw(Painter& painter, const UINode& node) override;
    void Load(const TemplateFields& fields) override;

private:
    std::shared_ptr<Sprite> _sprite;
    float _cornerRadius = 0;
    bool _preserveAspect = false;
};

}  // namespace Engine
